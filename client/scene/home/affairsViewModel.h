#pragma once
// Affairs' model: the affairs record (count left, its cool time, the affair and question shown),
// the reward preview of an answer, and the commands "030300", "030301" and the affairs order.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/SceneModel.h"
#include "model/awardEntry.h"
#include "model/propModel.h"

namespace scene::home {

struct AffairsRecord {
    int64_t lastTimes = 0;
    int64_t coolTime = 0;
    int64_t affairsID = 0;
    int64_t questionID = 0;
};

struct AffairsAnswer {
    int64_t answerID = 0;
    std::string answerTxt;
    userModel::AwardList rewardFormat;
};

struct AffairsQuestion {
    int64_t questionID = 0;
    std::string questionTxt;
    std::vector<AffairsAnswer> answer;
};

class affairsViewModel : public SceneModel {
  public:
    static constexpr int addTimesPropID = 21;
    static constexpr const char* affairsFields[] = {"lastTimes", "coolTime", "affairsID", "questionID"};

    struct Data {
        AffairsRecord affairs{};
    } data;

    void reqEnter(EnterCallback done) override;
    void mappingEnter(const gNet::Reply* reply) override;

    // The record from a reply's positional array; a position that is no number keeps its field.
    static void fieldMapping(AffairsRecord& record, const nlohmann::json& array);
    static propModel::Prop getAddTimesPropModel();
    // The current question, or nothing when its affair or question is not configured.
    std::optional<AffairsQuestion> getQuestionConfig() const;
    // What an answer is shown to bring (the server decides what it really gives).
    userModel::AwardList getAnswerAward(const AffairsAnswer& answer) const;
    int64_t getAffairsCoolTime() const;
    // One affair regained: the count (from at least 0) and the cool time by one cool-down.
    void addAffairsTimes();
    static int64_t cap();
    static int64_t cool();

    void reqProgressAffairs(int64_t answerID, std::function<void(const userModel::AwardList& reward)> done);
    void reqUseProp(std::function<void()> done, int64_t n);
};

}  // namespace scene::home
