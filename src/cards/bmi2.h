// Whether the trial loops use the BMI2 bit instructions (pdep, pext): on processors that have
// them, unless the build asks for the portable paths (the ODDSMILL_PORTABLE option). Every
// `#if ODDSMILL_BMI2` path has a plain twin beside it that gives the same results, and the
// tests run against both.
#pragma once

#if defined(__BMI2__) && !defined(ODDSMILL_PORTABLE)
#define ODDSMILL_BMI2 1
#include <immintrin.h>
#else
#define ODDSMILL_BMI2 0
#endif
