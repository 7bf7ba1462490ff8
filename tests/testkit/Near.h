#pragma once
// Compares vectors within a tolerance, saying both values when they differ.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace testkit {

inline ::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected,
                                       float tolerance = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace testkit
