/*
 * Title and count are read as properties, while an item is a method call whose index travels as
 * its argument.
 */
#include "powerpoint/CPPShapes.h"

namespace {

constexpr int kTitle = 2006;
constexpr int kCount = 2;
constexpr int kItem = 0;

}  // namespace

CPPShape CPPShapes::GetTitle() const {
    return CPPShape(GetRef(kTitle));
}

std::int32_t CPPShapes::GetCount() const {
    return GetInt(kCount);
}

CPPShape CPPShapes::Item(const automation::Variant& index) const {
    return CPPShape(Call(kItem, {index}).AsDispatch());
}
