#include "model/element_name.hpp"

#include "model/design_names.hpp"

namespace filtr {

std::string ElementName(ElementKind kind, int number) {
  std::string name;
  switch (kind) {
    case ElementKind::Inductor:
      name = texts::kInductorName.view();
      break;
    case ElementKind::Capacitor:
      name = texts::kCapacitorName.view();
      break;
    case ElementKind::Coupling:
      name = texts::kCouplingName.view();
      break;
  }
  return name + std::to_string(number);
}

}  // namespace filtr
