#include "ocean_commands.h"

#include <gtest/gtest.h>

#include <memory>

namespace pelik {
namespace {

TEST(OceanCommands, FreshlyInitialisedWorldIsEmpty)
{
    auto world = std::make_unique<OceanWorld>();
    InitializeOcean(*world, 7);
    EXPECT_EQ(CountPopulation(*world), (PopulationCount{0, 0}));
    EXPECT_EQ(world->Iterations, 0);
}

}  // namespace
}  // namespace pelik
