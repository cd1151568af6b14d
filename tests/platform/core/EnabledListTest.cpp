/*
 * Checks that an EnabledList holds exactly the components that are enabled on active objects, in
 * the order they were last enabled. Listed joins and leaves one shared list from its engine hooks,
 * and Listing reads that list back as object names for comparison.
 */
#include "platform/core/EnabledList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeadlessWorld.h"

namespace qm {
namespace {

using testing::HeadlessWorld;
using Names = std::vector<std::string>;

// A component listed while enabled on an active object, as drawn parts are.
class Listed : public Component {
public:
    Listed() = default;
    Listed(const Listed&) = default;
    // A component that was disabled earlier has already left the list, so Remove must accept a
    // slot that holds no place.
    ~Listed() override { List().Remove(slot_); }
    static EnabledList<Listed>& List() {
        // One list serves the whole process, so each test relies on the previous world having
        // destroyed its components.
        static EnabledList<Listed> list;
        return list;
    }

protected:
    void EngineEnabled() override { List().Add(*this, slot_); }
    void EngineDisabled() override { List().Remove(slot_); }

private:
    EnabledSlot slot_;
};

Names Listing() {
    Names names;
    Listed::List().ForEach([&](Listed& item) { names.push_back(item.name()); });
    return names;
}

TEST(EnabledList, HoldsWhatIsEnabledAndActiveInTheOrderItWasEnabled) {
    HeadlessWorld world;
    std::vector<Listed*> items;
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        items.push_back(world.Create(name)->AddComponent<Listed>());
    EXPECT_EQ(Listing(), (Names{"a", "b", "c", "d", "e", "f"}));

    // Four ways out of the list: disabled, object hidden, object destroyed at once, and component
    // destroyed at the end of the frame, which needs the Step. Afterwards items[3] and items[4]
    // point to destroyed components and must not be used.
    items[1]->SetEnabled(false);
    items[2]->gameObject().SetActive(false);
    Object::DestroyImmediate(&items[3]->gameObject());
    Object::Destroy(items[4]);
    world.Step();
    EXPECT_EQ(Listing(), (Names{"a", "f"})) << "disabled, hidden and destroyed ones leave; the holes closed";
    EXPECT_EQ(Listed::List().size(), 2u);

    items[2]->gameObject().SetActive(true);
    items[1]->SetEnabled(true);
    EXPECT_EQ(Listing(), (Names{"a", "f", "c", "b"})) << "back in the order they came back";

    GameObject* original = world.scene->CreateTemplate("g");
    original->AddComponent<Listed>();
    EXPECT_EQ(Listed::List().size(), 4u) << "a template is never listed";
    GameObject* clone = Object::Instantiate(original);
    clone->SetName("clone");
    EXPECT_EQ(Listing(), (Names{"a", "f", "c", "b", "clone"})) << "a copy takes a place of its own";
}

TEST(EnabledList, ManyComingAndGoingKeepTheOrder) {
    HeadlessWorld world;
    std::vector<Listed*> items;
    for (int i = 0; i < 50; ++i) items.push_back(world.Create(std::to_string(i))->AddComponent<Listed>());
    Names kept;
    for (int i = 0; i < 50; ++i) {
        // Ten of the fifty stay, 0 to 45 in steps of five, so most of the list turns into holes.
        if (i % 5 == 0) {
            kept.push_back(std::to_string(i));
        } else {
            items[static_cast<std::size_t>(i)]->SetEnabled(false);
        }
    }
    EXPECT_EQ(Listing(), kept);
    // It joins at the end, after 45, and not in its old place between 5 and 10.
    items[7]->SetEnabled(true);
    kept.push_back("7");
    EXPECT_EQ(Listing(), kept);
}

}  // namespace
}  // namespace qm
