#include "hazards/PlayerColliderHandler.h"
