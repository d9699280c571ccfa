#pragma once

namespace dolvero {

// How a value that falls between two representable values is brought to one of them.
// Every call that can lose digits names its rule.
enum class Rounding {
    HalfEven,          // ties go to the even neighbour (catalogue results)
    HalfAwayFromZero,  // ties go away from zero (the sale screen)
    TowardZero         // the extra digits are cut (the back office)
};

} // namespace dolvero
