#pragma once
// The servant recruitment screen: one card per listed servant of one kind (4, 6 or 7), each
// recruited for its unlock cost, then greeted by the unlock show.
#include <memory>
#include <string>
#include <vector>

#include "engine/time/Timer.h"
#include "gamelib/Screen.h"
#include "scene/active/recruitingViewModel.h"
#include "ui/module/cusScrollView.h"
#include "ui/nodes.h"

namespace scene::active {

struct recruitingNodes : ui::Nodes {
    ui::Node<engine::Group> gMain{this, "gMain"};
};

// The art of one kind.
struct RecruitArt {
    int kind;
    int token;  // the recruit token item the cost dialog shows
    const char *header, *title, *footer;
    const char *cardBg, *cardFrame;
    const char *button, *close;
    double backdrop[3];  // behind the header
};
// The kind's art; kind 4's for any other.
const RecruitArt& recruitArt(int kind);

class recruitingView : public LayoutScreen<recruitingNodes> {
  public:
    void create(const engine::composer::Params& params) override;
    void createMainView();
    // Empties the list and builds every card afresh from the record.
    void buildList();
    int kind() const { return kind_; }

    // A card's height for a servant with this many books: sized for two lines of chips.
    static double cardHeight(std::size_t books);

  private:
    std::shared_ptr<recruitingViewModel> m();
    std::shared_ptr<engine::Group> card(const activeTime::Record& record, int k);
    void countdown();
    void recruit(const activeTime::Record& record, int64_t have, std::weak_ptr<engine::Group> card);
    void recruited(std::weak_ptr<engine::Group> card, std::weak_ptr<engine::DisplayObject> mask);
    // Lifts the input mask and frees the list after a refusal.
    void release(std::weak_ptr<engine::DisplayObject> mask);

    int kind_ = 4;
    std::shared_ptr<ui::CusScrollView> list_;
    std::vector<activeTime::Record> records_;
    std::vector<std::weak_ptr<engine::Group>> cards_;  // in record order
    engine::timer::TimerId timer_ = 0;
};

}  // namespace scene::active
