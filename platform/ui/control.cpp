/*
 * Keeps the look, state and behaviour of one control and works out its condition on demand.
 * Setters only record flags, conditions and handlers; enabled(), shown() and isReadOnly() evaluate
 * them afresh and climb through parent_, so a container governs all within it. A changed value
 * goes through enter(): it is stored, the handlers run, then the checks, and a focus placed on the
 * way ends the run. describe() gathers the outcome into the view to be displayed.
 */
#include "control.h"

#include "platform/values/text.h"
#include "window.h"

#include <algorithm>
#include <stdexcept>

namespace korva {
namespace {

bool allHold(const std::vector<Control::Condition>& conditions) {
    // True for an empty list, so a control without conditions depends on its flag alone.
    return std::ranges::all_of(conditions, [](const auto& condition) { return condition(); });
}

} // namespace

Control::Control(Window& window, Kind kind, std::string name, Binding binding)
    : window_(window), look_{.kind = kind, .name = std::move(name)}, binding_(binding) {
    if (!binding)
        return;
    // A field of a table takes its column's picture and, unless named, a name such as "ABC:QTY"
    // from prefix "Abc" and column "Qty". Any other bound value gets the default picture of its
    // type.
    const auto place = window.ctx.placeOf(binding);
    picture_ = place ? place->column.picture() : Picture::of(binding.type());
    if (place && look_.name.empty())
        look_.name = upper(std::string(place->table.Prefix()) + ":" + place->column.name);
}

Control& Control::named(std::string name) {
    look_.name = std::move(name);
    return *this;
}

Control& Control::prompt(std::string words) {
    look_.prompt = std::move(words);
    return *this;
}

Control& Control::text(std::string text) {
    look_.text = std::move(text);
    return *this;
}

Control& Control::textFrom(std::function<std::string()> source) {
    textSource_ = std::move(source);
    return *this;
}

Control& Control::tip(std::string tip) {
    look_.tip = std::move(tip);
    return *this;
}

Control& Control::icon(Icon icon) {
    look_.icon = icon;
    return *this;
}

Control& Control::cutShort() {
    look_.cutShort = true;
    return *this;
}

Control& Control::keepRoom() {
    look_.keepsRoom = true;
    return *this;
}

Control& Control::bold() {
    look_.bold = true;
    return *this;
}

Control& Control::secret() {
    look_.secret = true;
    return *this;
}

Control& Control::picture(Picture picture) {
    // Whatever the picture says, an entry holds no more than its column does.
    const auto place = binding_ ? window_.ctx.placeOf(binding_) : std::nullopt;
    picture_ = picture.within(place ? place->column.picture() : Picture::of(binding_.type()));
    return *this;
}

Control& Control::width(int characters) {
    look_.width = characters;
    return *this;
}

Control& Control::options(std::vector<Option> options) {
    options_ = std::move(options);
    return *this;
}

Control& Control::contain(std::vector<Control*> children) {
    children_ = std::move(children);
    for (Control* child : children_)
        child->parent_ = this;
    return *this;
}

void Control::reorder(const std::vector<Control*>& some) {
    // Children not in `some` stay put: A B C D with {D, B} becomes A D C B. Each entry must be a
    // child and be listed once, or the places and the entries no longer match up.
    auto next = some.begin();
    for (Control*& child : children_)
        if (std::ranges::find(some, child) != some.end())
            child = *next++;
}

Control& Control::enable(bool enabled) {
    look_.enabled = enabled;
    return *this;
}

Control& Control::enabledWhen(Condition condition) {
    // Conditions add up, and all must hold; a later call never replaces an earlier one.
    enabledWhen_.push_back(std::move(condition));
    return *this;
}

Control& Control::optionEnabledWhen(std::function<bool(const Value&)> test) {
    optionTest_ = std::move(test);
    return *this;
}

Control& Control::show(bool shown) {
    look_.shown = shown;
    return *this;
}

Control& Control::shownWhen(Condition condition) {
    shownWhen_.push_back(std::move(condition));
    return *this;
}

Control& Control::readOnly(bool readOnly) {
    look_.readOnly = readOnly;
    return *this;
}

Control& Control::readOnlyWhen(Condition condition) {
    readOnlyWhen_.push_back(std::move(condition));
    return *this;
}

Control& Control::blankWhen(Condition condition) {
    // Unlike the other conditions there is just one, so a second call replaces the first.
    blankWhen_ = std::move(condition);
    return *this;
}

Control& Control::required(bool required) {
    look_.required = required;
    return *this;
}

bool Control::enabled() const {
    return ownRuling(Aspect::Enabled).holds && (parent_ == nullptr || parent_->enabled());
}

bool Control::shown() const {
    return ownRuling(Aspect::Shown).holds && (parent_ == nullptr || parent_->shown());
}

std::string Control::whyOff() const {
    // Searches from the control outwards and stops at the first ruling that fails, even one
    // without a reason. A container's reason is therefore not reached while the control itself is
    // off.
    for (const Control* around = this; around != nullptr; around = around->parent_)
        for (const Aspect aspect : {Aspect::Shown, Aspect::Enabled, Aspect::Writable})
            if (Ruling ruling = around->ownRuling(aspect); !ruling.holds)
                return ruling.why;
    return {};
}

Ruling Control::ownRuling(Aspect aspect) const {
    const bool flag = aspect == Aspect::Enabled ? look_.enabled
                      : aspect == Aspect::Shown ? look_.shown
                                                : !look_.readOnly;
    // For Writable these conditions have the opposite sense: each one that holds takes the right
    // to write away.
    const std::vector<Condition>& conditions = aspect == Aspect::Enabled ? enabledWhen_
                                               : aspect == Aspect::Shown ? shownWhen_
                                                                         : readOnlyWhen_;
    if (const RuleBook* book = window_.rules_) {
        // A row in the rule table decides alone, and the conditions gathered here are then not
        // evaluated.
        if (std::optional<Ruling> ruling = book->rule(*this, aspect)) {
            // A table's row replaces the control's own conditions, such as a list's for its buttons. A switch thrown
            // by a handler beside it would be the same rule written twice, one of them out of sight.
            if (!flag)
                throw std::logic_error(look_.name + " is switched off beside its row in " + window_.name());
            return *ruling;
        }
    }
    if (aspect == Aspect::Writable)
        return {.holds =
                    flag && std::ranges::none_of(conditions, [](const Condition& condition) { return condition(); })};
    return {.holds = flag && allHold(conditions)};
}

Control& Control::onAccepted(Handler handler) {
    onAccepted_.push_back(std::move(handler));
    return *this;
}

Control& Control::onSelected(Handler handler) {
    onSelected_.push_back(std::move(handler));
    return *this;
}

Control& Control::validWhen(std::function<bool()> check) {
    checks_.push_back(std::move(check));
    return *this;
}

void Control::select() {
    window_.select(*this);
}

bool Control::accept() {
    // The present value also becomes previous_, so handlers run this way see changed() as false.
    // An unbound button passes an empty value, which is not stored.
    return enter(binding_ ? binding_.get() : Value());
}

bool Control::enter(const Value& value) {
    // Dropped first, because describe() prefers the draft to the stored value.
    draft_.reset();
    if (binding_) {
        // Kept before the new value is set, so that handlers can compare with it or call
        // putBack().
        previous_ = binding_.get();
        binding_.set(value);
    }
    // Compared after each handler: a different count means that one of them placed the focus, and
    // then neither later handlers nor the checks run.
    const int selections = window_.selections_;
    for (const Handler& handler : onAccepted_) {
        handler();
        if (window_.selections_ != selections)
            return false;
    }
    return passesChecks();
}

void Control::refuse() {
    putBack();
    // Placing the focus also stops enter() from going on to further handlers.
    select();
}

int Control::choice() const {
    if (look_.kind == Kind::Tabs) {
        // A hidden page gives way to the first one shown: with page 2 chosen, and 0 and 2 hidden,
        // the answer is 1. look_.choice stays 2, so that page returns to the front once it is
        // shown again.
        if (look_.choice >= 0 && children_[look_.choice]->shown())
            return look_.choice;
        const auto page = std::ranges::find_if(children_, &Control::shown);
        // With no page shown the answer is still 0, not -1, since onPageInFront() uses it as an
        // index.
        return page == children_.end() ? 0 : static_cast<int>(page - children_.begin());
    }
    if (look_.kind == Kind::Check)
        return binding_.blank() ? 0 : 1;
    for (size_t i = 0; i < options_.size(); ++i)
        if (options_[i].value == binding_.get())
            return static_cast<int>(i);
    return -1;
}

void Control::describe(ControlView& view) const {
    // Starts from the fixed look; the own flags copied with it are then overwritten by the state
    // that includes containers and rules.
    view = look_;
    view.shown = shown();
    view.enabled = enabled();
    view.readOnly = isReadOnly();
    if (!view.shown || !view.enabled || view.readOnly)
        view.why = whyOff();
    // A blanked control shows no option as chosen, whatever its value.
    view.choice = binding_ && isBlanked() ? -1 : choice();
    for (const Option& option : options_) {
        if (!offers(option))
            view.barredChoices.push_back(static_cast<int>(view.choices.size()));
        view.choices.push_back(option.label);
    }
    for (const Control* child : children_)
        view.children.push_back(child->index_);

    // A text source goes before the bound value, and the picture's alignment and length limit are
    // then not applied.
    if (textSource_) {
        view.text = textSource_();
    } else if (binding_ && (view.kind == Kind::Entry || view.kind == Kind::Memo || view.kind == Kind::Output)) {
        view.text = isBlanked() ? "" : draft_.value_or(picture_.format(binding_.get()));
        view.rightAligned = picture_.numeric();
        view.maxLength = picture_.type() == Type::Text ? picture_.width() : 0;
        if (view.width == 0)
            view.width = picture_.width();
    }
}

bool Control::isField() const {
    const Kind kind = look_.kind;
    return kind == Kind::Entry || kind == Kind::Memo || kind == Kind::Check || kind == Kind::Radios ||
           kind == Kind::Drop;
}

std::string Control::fitted(std::string typed) const {
    // Done before the cut, so that NULs do not use up the width: at width 3, "A", NUL, "BCD" gives
    // "ABC".
    std::erase(typed, '\0');
    if (picture_.type() == Type::Text && picture_.width() > 0)
        return firstCharacters(typed, picture_.width());
    return typed;
}

bool Control::isReadOnly() const {
    // The window's switch concerns fields only; buttons and lists go by their own rules and their
    // containers'.
    if (isField() && window_.fieldsReadOnly())
        return true;
    return !ownRuling(Aspect::Writable).holds || (parent_ != nullptr && parent_->isReadOnly());
}

bool Control::isBlanked() const {
    return (blankWhen_ && blankWhen_()) || (parent_ != nullptr && parent_->isBlanked());
}

bool Control::onPageInFront() const {
    if (parent_ == nullptr)
        return true;
    // A page must sit directly in tabs, whose choice() is an index into the children. The climb
    // goes on past the page, so with nested tabs each outer page must be in front too.
    return (look_.kind != Kind::Page || parent_->children_[parent_->choice()] == this) && parent_->onPageInFront();
}

bool Control::takesFocus() const {
    return (isField() || look_.kind == Kind::Button || look_.kind == Kind::List) && usable();
}

bool Control::contains(const Control& other) const {
    return &other == this || (other.parent_ != nullptr && contains(*other.parent_));
}

bool Control::passesChecks() {
    // Stops at the first check that fails, so later ones show no message of their own.
    if (std::ranges::all_of(checks_, [](const auto& check) { return check(); }))
        return true;
    select();
    return false;
}

} // namespace korva
