/*
 * Checks the list adapters mostly without a list: a null content leaves just the data, the sort,
 * the filter and the events. Listen writes each event into one log, so a test can compare their
 * order as well as their number. The last test adds real content and pooled views to check how
 * view indices map to the content's children.
 */
#include "game/ui/widgets/lists/list_adapter.h"

#include <gtest/gtest.h>

#include "tests/game/ui/widgets/lists/list_fixture.h"

namespace {

using list_tests::MakeRows;
using list_tests::Row;
using list_tests::Rows;
using Log = std::vector<std::string>;

// Adds nothing to a row but its type, which is what GetAs tells apart.
struct GoldenRow : Row {
  using Row::Row;
};

class ListAdapterTest : public list_tests::ListScene {
 protected:
  template <class Adapter>
  void Listen(Adapter& a) {
    a.OnItemAdded.Add([this](game::BaseAdapter*) { log_.push_back("added"); });
    a.OnItemRemoved.Add([this](game::BaseAdapter*) { log_.push_back("removed"); });
    a.OnDataChanged.Add([this](game::BaseAdapter*) { log_.push_back("changed"); });
  }
  static std::vector<int> Ids(const Rows& rows) {
    std::vector<int> ids;
    for (const auto& r : rows) ids.push_back(r->id);
    return ids;
  }
  Log log_;
};

TEST_F(ListAdapterTest, ChangesRaiseTheirEventsInOrderAndKeepTheSort) {
  auto rows = MakeRows(0);
  game::ListAdapter<Row> adapter(nullptr, rows);
  Listen(adapter);
  adapter.Add(std::make_shared<Row>(5));
  adapter.AddRange({std::make_shared<Row>(9), std::make_shared<Row>(1)});
  EXPECT_EQ(Ids(*rows), (std::vector<int>{5, 9, 1})) << "the caller's own list, unsorted";
  EXPECT_EQ(log_, (Log{"added", "changed", "added", "changed"}));

  log_.clear();
  adapter.SetSortComparison([](const auto& a, const auto& b) { return a->id < b->id; });
  EXPECT_EQ(Ids(*rows), (std::vector<int>{1, 5, 9}));
  // The given index 0 yields to the sort: 7 goes between 5 and 9.
  adapter.Insert(0, std::make_shared<Row>(7));
  adapter.Add(std::make_shared<Row>(3));
  EXPECT_EQ(Ids(*rows), (std::vector<int>{1, 3, 5, 7, 9})) << "inserted where the order puts it";
  adapter.Remove(std::make_shared<Row>(3));  // an equal row, but not that one: no event
  adapter.Remove((*rows)[1]);
  // An index past the end is ignored and raises no event.
  adapter.RemoveAt(99);
  EXPECT_EQ(Ids(*rows), (std::vector<int>{1, 5, 7, 9}));
  // One event from setting the sort, two from each insertion and two from the one removal that
  // found its row.
  EXPECT_EQ(log_, (Log{"changed", "added", "changed", "added", "changed", "removed", "changed"}));

  EXPECT_EQ(adapter.Get(2)->id, 7);
  // The argument is an index, not an id: with four rows, 7 is out of range although a row 7
  // exists.
  EXPECT_EQ(adapter.Get(7), nullptr);
  // Rows 7 and 9 both pass; the first in order is returned.
  EXPECT_EQ(adapter.Get([](const auto& r) { return r->id > 5; })->id, 7);
  log_.clear();
  adapter.Clear();
  EXPECT_EQ(adapter.DataCount(), 0);
  // Clearing reports one change and no removals.
  EXPECT_EQ(log_, (Log{"changed"}));
}

TEST_F(ListAdapterTest, GetAsYieldsOnlyItemsOfThatType) {
  auto rows =
      std::make_shared<Rows>(Rows{std::make_shared<Row>(1), std::make_shared<GoldenRow>(2)});
  game::ListAdapter<Row> adapter(nullptr, rows);
  EXPECT_EQ(adapter.GetAs<GoldenRow>(0), nullptr);
  EXPECT_EQ(adapter.GetAs<GoldenRow>(1)->id, 2);
  EXPECT_EQ(adapter.GetAs<Row>(0)->id, 1);
}

TEST_F(ListAdapterTest, FilteredAdapterKeepsRejectedItemsForALaterFilter) {
  auto rows = MakeRows(6);
  game::FilteredListAdapter<Row> adapter(nullptr, rows);
  Listen(adapter);
  adapter.SetFilter([](const auto& r) { return r->id % 2 == 0; });
  EXPECT_EQ(Ids(*adapter.data()), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(rows->size(), 6u) << "the caller's list is left alone";
  log_.clear();
  adapter.AddRange({std::make_shared<Row>(7), std::make_shared<Row>(9)});
  adapter.Add(std::make_shared<Row>(11));
  EXPECT_TRUE(log_.empty()) << "every added item was rejected";
  adapter.Add(std::make_shared<Row>(8));
  EXPECT_EQ(log_, (Log{"added", "changed"}));
  adapter.SetFilter({});
  // Without a filter the rejected items return in the order they were added, so 8 stands last,
  // after 7, 9 and 11.
  EXPECT_EQ(Ids(*adapter.data()), (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 9, 11, 8}));
  adapter.Remove(adapter.GetRaw([](const auto& r) { return r->id == 9; }));
  EXPECT_EQ(adapter.rawData().size(), 9u);
  // Ten items less the removed one; with no filter set, the raw and the visible counts agree.
  EXPECT_EQ(adapter.DataCount(), 9);
}

TEST_F(ListAdapterTest, ViewsAreTheActiveChildrenButUpdateItemVisitsAll) {
  MakeList();  // for its content and pool; no adapter bound
  auto* a = pool_->Get<list_tests::RowView>();
  auto* b = pool_->Get<list_tests::RowView>();
  auto rows = MakeRows(3);
  game::ListAdapter<Row> adapter(content_, rows);
  adapter.SetView(0, a->gameObject());
  adapter.SetView(1, b->gameObject());
  EXPECT_EQ(adapter.ChildCount(), 2);
  EXPECT_EQ(adapter.GetView(1), b->gameObject());
  a->gameObject()->SetActive(false);
  EXPECT_EQ(adapter.ChildCount(), 1);
  // Indices count active children only, so the second view moves up to 0 once the first is
  // inactive.
  EXPECT_EQ(adapter.GetView(0), b->gameObject());
  auto renamed = std::make_shared<Row>(0, 80.0f);  // equal to row 0, taller
  adapter.UpdateItem(renamed);
  EXPECT_EQ(a->Data(), renamed) << "the inactive view is rebound too";
  // Without an object, the view now at index 0 is rebound: b goes from row 1 to row 0.
  adapter.SetView(0);
  EXPECT_EQ(b->Data()->id, 0);
}

}  // namespace
