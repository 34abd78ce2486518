/*
 * Fills in the defaults of new records: the local send time of a compensation and the two version
 * texts of a statement request.
 */
#include "persistence/liveops/LiveOpsRecords.h"

#include "core/base/HexlingConstants.h"

namespace Hexling::Core::LiveOps {

VuCompensation::VuCompensation() : sentTime(Hexling::Core::DateTime::Now()) {}

GetLiveOpsStatementRequest::GetLiveOpsStatementRequest()
    : gameVersion((Hexling::Core::HexlingConstants::HasGameVersion() ? Hexling::Core::HexlingConstants::gameVersion()
                                                                     : Hexling::Core::Version())
                      .ToString("x.y.z")),
      hexlingVersion(Hexling::Core::HexlingConstants::hexlingVersion.ToString("x.y.z")) {}

} // namespace Hexling::Core::LiveOps
