#include "ads/ADS.h"

namespace qm {

// Out of line so the class's type information lives in this library alone.
ADS::~ADS() = default;

}  // namespace qm
