// The ordered key-value list and the read-only view of a dictionary.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "game/play/foundation/key_value_list.hpp"
#include "game/play/foundation/read_only_dictionary.hpp"

namespace {

// A fixed sentence for the case without an exception lets EXPECT_EQ report a missing throw as a
// plain text mismatch. Exceptions not derived from std::exception pass through.
template <class F> std::string ThrownText(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "nothing thrown";
}

TEST(KeyValueList, PrintsInInsertionOrderAndKeepsAReSetKeyInPlace) {
    KeyValueList<std::string, int> list;
    EXPECT_EQ(list.ToString(), "[]");
    list.Set("a", 1);
    list.Set("b", 2);
    EXPECT_EQ(list.ToString(), "[a:1, b:2]");
    // "a" already sits at index 0, so its value is replaced there; removing and appending it again
    // would print [b:2, a:5].
    list.Set("a", 5);
    EXPECT_EQ(list.ToString(), "[a:5, b:2]");
    EXPECT_EQ(list.IndexOf("b"), 1);
    EXPECT_EQ(list["a"], 5);
    int v = -1;
    // v starts at -1 so that the 0 checked next proves that a failed lookup writes the default
    // value to its output.
    EXPECT_FALSE(list.TryGetValue("z", v));
    EXPECT_EQ(v, 0);
    std::vector<std::pair<std::string, int>> walked(list.begin(), list.end());
    EXPECT_EQ(walked, (std::vector<std::pair<std::string, int>>{{"a", 5}, {"b", 2}}));
}

TEST(KeyValueList, MisuseThrowsAndChangesNothing) {
    KeyValueList<std::string, int> list;
    list.Set("a", 1);
    list.Set("b", 2);
    EXPECT_EQ(ThrownText([&] { list.Insert(0, "b", 9); }), "Cannot insert duplicate key.");
    EXPECT_EQ(list.ToString(), "[a:1, b:2]");
    // Count() is 2 here while the last valid index is 1, so this tests the exact upper bound.
    EXPECT_THROW(static_cast<void>(list.GetAt(list.Count())), std::out_of_range);
    EXPECT_THROW(static_cast<void>(list["z"]), std::out_of_range);
    EXPECT_THROW(list.Remove("z"), std::out_of_range);
    // Inserting at 0 gives [c:3, a:1, b:2], so RemoveAt(2) then takes away b.
    list.Insert(0, "c", 3);
    list.RemoveAt(2);
    EXPECT_EQ(list.ToString(), "[c:3, a:1]");
}

TEST(KeyValueList, AdoptedListsAreSharedCopiesAreNot) {
    auto keys = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a"});
    auto values = std::make_shared<std::vector<int>>(std::vector<int>{1});
    KeyValueList<std::string, int> adopted(keys, values);
    // The list works on the vectors it was given, so a Set through it also grows *keys.
    adopted.Set("b", 2);
    EXPECT_EQ(*keys, (std::vector<std::string>{"a", "b"}));
    // The copy has vectors of its own: c reaches only the copy, and the later 7 only the adopted
    // list.
    KeyValueList<std::string, int> copy(adopted);
    copy.Set("c", 3);
    adopted.SetAt(0, 7);
    EXPECT_EQ(adopted.ToString(), "[a:7, b:2]");
    EXPECT_EQ(copy.ToString(), "[a:1, b:2, c:3]");
    std::vector<int> out(4, 0);
    // Two values copied from offset 1 into four slots leave the first and last slot at 0.
    adopted.CopyTo(out, 1);
    EXPECT_EQ(out, (std::vector<int>{0, 7, 2, 0}));
}

TEST(ReadOnlyDictionary, ForwardsReadsAndRefusesChanges) {
    auto dict = std::make_shared<std::map<std::string, int>>();
    (*dict)["a"] = 1;
    ReadOnlyDictionary<std::string, int, std::map<std::string, int>> view(dict);
    dict->emplace("b", 2); // later changes are seen
    EXPECT_EQ(view.Count(), 2);
    EXPECT_EQ(view["b"], 2);
    EXPECT_TRUE(view.Contains({"a", 1}));
    EXPECT_EQ(view.Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(view.IsReadOnly());
    // Key and pair forms are separate overloads, so both are tried for Add and Remove.
    EXPECT_EQ(ThrownText([&] { view.Add("c", 3); }), "This dictionary is read-only");
    EXPECT_EQ(ThrownText([&] { view.Remove("a"); }), "This dictionary is read-only");
    EXPECT_EQ(ThrownText([&] { view.Set("a", 9); }), "This dictionary is read-only");
    EXPECT_EQ(ThrownText([&] { view.Clear(); }), "This dictionary is read-only");
    EXPECT_EQ(ThrownText([&] { view.Add(std::pair<std::string, int>{"c", 3}); }), "This dictionary is read-only");
    EXPECT_EQ(ThrownText([&] { view.Remove(std::pair<std::string, int>{"a", 1}); }), "This dictionary is read-only");
    dict.reset(); // the view keeps its dictionary alive
    EXPECT_EQ(view["a"], 1);
}

} // namespace
