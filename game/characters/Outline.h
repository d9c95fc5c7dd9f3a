#pragma once
// An outline request on a look: it picks the technique that fits and removes itself. A look whose
// first part is animated gets a shadow outline (OutlineAnimatorShadow: black copies playing the
// same animations); a look of plain sprites gets sprite outlines (OutlineController). Put by
// CharacterRiggedModel::AddOutline on the live and the dead look, or by a template.
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
}

namespace roomhop {

class Outline : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<Outline>& f);

    // Handles the request once; `usual` (no caller passes true) asks for no outline. A look
    // without parts is only logged.
    void Init(bool usual);
    bool IsInited() const { return _inited; }

protected:
    void OnFirstFrame() override;

private:
    bool _inited = false;
};

}  // namespace roomhop
