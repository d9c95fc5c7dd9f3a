#include "game/characters/ModelAnimationOutlined.h"
