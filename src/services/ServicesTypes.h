#pragma once

namespace tp {

// Tables of the sound, haptics, notification, sharing, analytics and social components.
void RegisterServicesTypes();

}  // namespace tp
