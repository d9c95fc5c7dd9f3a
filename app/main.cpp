#include "engine/core/Engine.h"

int main() {
    engine::Engine e;
    e.Frame(1.0f / 60);
    return 0;
}
