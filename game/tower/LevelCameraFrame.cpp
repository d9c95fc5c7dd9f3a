/*
 * On creation, passes its offset to the level camera when there is one.
 */
#include "game/tower/LevelCameraFrame.h"

#include "game/tower/LevelCamera.h"

namespace roomhop {

void LevelCameraFrame::OnCreate() {
    if (LevelCamera* camera = LevelCamera::Instance()) camera->SetOffset(_offset);
}

}  // namespace roomhop
