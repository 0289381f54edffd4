#include "session/PlayerColliderHandler.h"
