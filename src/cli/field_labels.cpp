// Finding labels by their place in the template.
#include "cli/field_labels.h"

namespace oddsmill::cli {

namespace {

    // A label this far above a control (dialog units) still belongs to it.
    constexpr int kMaxLabelGap = 8;
    // Touching rectangles are one unit apart in some templates.
    constexpr int kTouchSlack = 1;

    int Right(const DialogRect& r) { return r.x + r.width; }
    int Bottom(const DialogRect& r) { return r.y + r.height; }
    bool RowsOverlap(const DialogRect& a, const DialogRect& b)
    {
        return a.y < Bottom(b) && b.y < Bottom(a);
    }
    bool ColumnsOverlap(const DialogRect& a, const DialogRect& b)
    {
        return a.x < Right(b) && b.x < Right(a);
    }
    bool Contains(const DialogRect& outer, const DialogRect& inner)
    {
        return inner.x >= outer.x && inner.y >= outer.y && Right(inner) <= Right(outer)
            && Bottom(inner) <= Bottom(outer);
    }
    bool HasText(const ControlTemplate& c) { return c.text != nullptr && c.text[0] != '\0'; }

    // The nearest control (group boxes aside) left of `control` on its row.
    const ControlTemplate* LeftNeighbour(
        const DialogTemplate& dialog, const ControlTemplate& control)
    {
        const ControlTemplate* best = nullptr;
        for (const ControlTemplate& other : dialog.controls) {
            if (&other == &control || other.kind == ControlKind::GroupBox)
                continue;
            if (!RowsOverlap(other.rect, control.rect)
                || Right(other.rect) > control.rect.x + kTouchSlack)
                continue;
            if (best == nullptr || Right(other.rect) > Right(best->rect))
                best = &other;
        }
        return best;
    }

    // The nearest control (group boxes aside) just above `control`, within kMaxLabelGap.
    const ControlTemplate* UpperNeighbour(
        const DialogTemplate& dialog, const ControlTemplate& control)
    {
        const ControlTemplate* best = nullptr;
        for (const ControlTemplate& other : dialog.controls) {
            if (&other == &control || other.kind == ControlKind::GroupBox)
                continue;
            if (!ColumnsOverlap(other.rect, control.rect)
                || Bottom(other.rect) > control.rect.y + kTouchSlack
                || control.rect.y - Bottom(other.rect) > kMaxLabelGap)
                continue;
            if (best == nullptr || Bottom(other.rect) > Bottom(best->rect))
                best = &other;
        }
        return best;
    }

    // The static just above `heading` that begins nearest left of its end: the heading of
    // the block of columns `heading` belongs to.
    const ControlTemplate* HeadingAbove(
        const DialogTemplate& dialog, const ControlTemplate& heading)
    {
        const ControlTemplate* best = nullptr;
        for (const ControlTemplate& other : dialog.controls) {
            if (&other == &heading || other.kind != ControlKind::Static || !HasText(other))
                continue;
            const int gap = heading.rect.y - Bottom(other.rect);
            if (gap < -kTouchSlack || gap > kMaxLabelGap || other.rect.x >= Right(heading.rect))
                continue;
            if (best == nullptr || other.rect.x > best->rect.x)
                best = &other;
        }
        return best;
    }

    std::string EditLabel(const DialogTemplate& dialog, const ControlTemplate& control, int depth)
    {
        constexpr int kMaxColumn = 16; // edits stacked in one column
        const ControlTemplate* left = LeftNeighbour(dialog, control);
        if (left != nullptr && left->kind == ControlKind::Static && HasText(*left))
            return left->text;
        const ControlTemplate* above = UpperNeighbour(dialog, control);
        if (above != nullptr && above->kind == ControlKind::Static && HasText(*above)) {
            // A column heading under a heading of several columns ("2nd draw:" over "pat")
            // needs both to be told from its twin under the next one.
            const ControlTemplate* group = HeadingAbove(dialog, *above);
            if (group != nullptr && group->kind == ControlKind::Static && HasText(*group))
                return std::string(group->text) + " " + above->text;
            return above->text;
        }
        if (above != nullptr && above->kind == control.kind && above->rect.x == control.rect.x
            && depth < kMaxColumn)
            return EditLabel(dialog, *above, depth + 1);
        return {};
    }

} // namespace

std::string FieldLabel(const DialogTemplate& dialog, const ControlTemplate& control)
{
    if ((control.kind == ControlKind::PushButton || control.kind == ControlKind::CheckBox)
        && HasText(control))
        return control.text;
    if (control.kind == ControlKind::Edit) {
        std::string label = EditLabel(dialog, control, 0);
        if (!label.empty())
            return label;
    }
    // The innermost group box around the control.
    const ControlTemplate* group = nullptr;
    for (const ControlTemplate& other : dialog.controls) {
        if (other.kind != ControlKind::GroupBox || !Contains(other.rect, control.rect))
            continue;
        if (group == nullptr || Contains(group->rect, other.rect))
            group = &other;
    }
    if (group != nullptr && HasText(*group))
        return group->text;
    return HasText(control) ? control.text : "";
}

} // namespace oddsmill::cli
