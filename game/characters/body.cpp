/*
 * Each frame moves stabPOS after the root point, tilts the top part by the remaining gap, then
 * blends that gap into stabVEL for the next frame's push.
 */
#include "game/characters/body.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/scene/FieldTable.h"

namespace roomhop {

void body::DeclareFields(engine::FieldTable<body>& f) {
    f.Field("top_part", &body::top_part)
        .Field("top_stabilizer", &body::top_stabilizer)
        .Field("root_stabilizer", &body::root_stabilizer)
        .Field("stabPOS", &body::stabPOS)
        .Field("stabVEL", &body::stabVEL)
        .Field("oldPOS", &body::oldPOS)
        .Field("mass", &body::mass);
}

void body::OnEnable() {
    // Starts the chase from the object's own place, not from a stale stored point.
    stabPOS = GetTransform().GetPosition();
}

void body::OnFrame() {
    engine::Transform* top = top_part.Get();
    engine::Transform* lagging = top_stabilizer.Get();
    engine::Transform* root = root_stabilizer.Get();
    if (!top || !lagging || !root) return;
    const float dt = GetEngine().GetTime().DeltaTime;
    const glm::vec3 anchor = root->GetPosition();

    // The clamp keeps a long frame from blending past the anchor: with mass 1, dt 0.02 gives 0.06,
    // and dt 0.5 gives 1 instead of 1.5.
    stabPOS = glm::mix(stabPOS, anchor, std::clamp(dt * 3 * mass, 0.0f, 1.0f));
    stabPOS += stabVEL * 10.0f * mass * dt;
    lagging->SetPosition(stabPOS);

    // Needs the position set just above. With mass 1, a lag.z of 0.5 tilts by 3 degrees about x.
    const glm::vec3 lag = lagging->GetLocalPosition() - root->GetLocalPosition();
    top->SetLocalEulerAngles({lag.z * 6 * mass, 0, lag.x * -6 * mass});

    stabVEL = glm::mix(stabVEL, anchor - stabPOS, std::clamp(dt * 5, 0.0f, 1.0f));
}

}  // namespace roomhop
