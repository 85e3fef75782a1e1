/*
 * Raises events bound in scene data, and saves and loads their bindings and arguments as JSON.
 * Raising calls each binding's method by name on its target, then the listeners added from code.
 * Loading fills the bindings first and, unless copying, queues a fixup for each, so the check that
 * the method exists waits until the targets are resolved. Listeners from code are neither saved
 * nor touched by a load.
 */
#include "engine/core/event.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng {

void Event::Invoke() const {
  // Copies: a handler may change the event it is called from.
  const auto bound = bindings;
  for (const auto& b : bound) {
    // Read from the handle on each pass, so a target destroyed by an earlier binding is skipped.
    Component* c = b.target.get();
    if (!c) continue;  // the target is gone
    if (!c->CallMethod(b.method, b.arg))
      log::Warn("{}: no method '{}' to call from an event", c->object().path(), b.method);
  }
  listeners_.Raise();
}

json Codec<Arg>::Save(const Arg& a, SaveContext&) {
  if (auto* f = std::get_if<float>(&a)) return *f;
  if (auto* i = std::get_if<int>(&a)) return *i;
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  return nullptr;
}

void Codec<Arg>::Load(Arg& a, const json& j, LoadContext& ctx) {
  // The way a number is written picks its type: 1 loads as an int, 1.0 as a float.
  if (j.is_null()) a = std::monostate{};
  else if (j.is_number_integer()) {
    if (!detail::IntegerFits<int>(j)) detail::TypeFail(ctx, "an integer in range", j);
    a = j.get<int>();
  }
  else if (j.is_number()) a = detail::FiniteAs<float>(j, ctx);
  else if (j.is_string()) a = j.get<std::string>();
  else detail::TypeFail(ctx, "a number, a string or null", j);
}

json Codec<Event>::Save(const Event& e, SaveContext& ctx) {
  json out = json::array();
  for (const auto& b : e.bindings) {
    json j;
    j["target"] = Codec<Handle<Component>>::Save(b.target, ctx);
    j["method"] = b.method;
    if (!std::holds_alternative<std::monostate>(b.arg)) j["arg"] = Codec<Arg>::Save(b.arg, ctx);
    out.push_back(std::move(j));
  }
  return out;
}

void Codec<Event>::Load(Event& e, const json& j, LoadContext& ctx) {
  if (!j.is_array()) detail::TypeFail(ctx, "an array of {target, method, arg}", j);
  e.bindings.clear();
  // Sized once, before the loop: the fixups keep pointers to the elements, so the vector must not
  // grow or be replaced until they have run.
  e.bindings.resize(j.size());
  const std::string outer = ctx.field;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const json& b = j[i];
    // Names the element in error messages, as in onClick[0]. The fixup captures its own copy of
    // that text, because the field is put back before it runs.
    ctx.field = outer + "[" + std::to_string(i) + "]";
    if (!b.is_object() || !b.contains("target") || !b.contains("method") || !b["method"].is_string())
      ctx.Fail("a binding needs \"target\" and \"method\"");
    for (auto& [k, v] : b.items())
      if (k != "target" && k != "method" && k != "arg") ctx.Fail("unknown key '" + k + "' in a binding");
    EventBinding& eb = e.bindings[i];
    eb.method = b["method"].get<std::string>();
    if (b.contains("arg")) Codec<Arg>::Load(eb.arg, b["arg"], ctx);
    if (b["target"].is_null()) ctx.Fail("a binding needs a target");
    Codec<Handle<Component>>::Load(eb.target, b["target"], ctx);
    // Runs after the target is resolved: the method must exist on it.
    const std::string where = ctx.file + ": object '" + ctx.objectPath + "': field '" + ctx.field + "'";
    EventBinding* target = &eb;
    if (!ctx.copying)
      ctx.fixups.push_back([target, where] {
        Component* c = target->target.get();
        if (!c) return;
        const TypeInfo* t = c->type();
        if (!t || !t->methods.count(target->method))
          throw LoadError(where + ": " + (t ? t->name : std::string("the target")) + " has no method '" +
                          target->method + "'");
      });
  }
  ctx.field = outer;
}

}  // namespace eng
