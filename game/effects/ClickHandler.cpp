/*
 * Raises its event on the press itself, without awaiting the release.
 */
#include "game/effects/ClickHandler.h"

namespace roomhop {

void ClickHandler::OnPointerDown(const engine::PointerEvent&) {
    OnClickEvent.Raise();
}

}  // namespace roomhop
