/*
 * Maps each progression status to a fixed lowercase string, and a value outside the enum to
 * "unknown".
 */
#include "platform/device/Analytics.h"

namespace tp {

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  return "unknown";
}

}  // namespace tp
