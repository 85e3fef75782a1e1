/*
 * Turns live component data into JSON and back, using descriptions that types register under a
 * name. Two process-wide registries hold the state: one maps names and C++ types to field lists,
 * the other keeps getters and resets for statics. Records load and save by walking a field list,
 * and each field's codec may recurse into nested records. References take two steps: loading only
 * queues a fixup in the context, and the fixups must run once the objects they name exist.
 */
#include "engine/core/reflect.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/math/json_checks.h"

#include <fmt/format.h>

namespace eng {

// Leaves out the parts of the context that are empty. With file "a.json", field "speed" and no
// object path, the message reads "a.json: field 'speed': " and then the reason.
void LoadContext::Fail(const std::string& what) const {
  std::string msg = file.empty() ? std::string("<data>") : file;
  if (!objectPath.empty()) msg += ": object '" + objectPath + "'";
  if (!field.empty()) msg += ": field '" + field + "'";
  throw LoadError(msg + ": " + what);
}

// Finds runtime state fields too. The pointer goes into the fields vector, so adding a field later
// can invalidate it.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// The function-local static is built on first use, so registrars running during static
// initialisation find it ready whatever the order of source files.
TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry r;
  return r;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index t) {
  auto it = byName_.find(name);
  if (it != byName_.end()) return *it->second;  // registered twice: keep the first description
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->cppType = t;
  // byName_ owns the description and byType_ only borrows it, so the raw pointer is taken before
  // the move. The TypeInfo stays at the same address as the maps grow.
  TypeInfo* raw = info.get();
  byName_.emplace(std::move(name), std::move(info));
  byType_[t] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : byName_) out.push_back(t.get());
  return out;
}

StaticRegistry& StaticRegistry::Get() {
  static StaticRegistry r;
  return r;
}

void StaticRegistry::Add(const std::string& cls, const std::string& name, std::function<json()> get,
                         std::function<void()> reset) {
  Entry& e = entries_[cls][name];
  e.get = std::move(get);
  // An empty reset leaves one stored earlier by AddReset in place, so the two calls may come in
  // either order for the same static.
  if (reset) e.reset = std::move(reset);
}

void StaticRegistry::AddReset(const std::string& cls, const std::string& name, std::function<void()> reset) {
  entries_[cls][name].reset = std::move(reset);
}

json StaticRegistry::Dump() const {
  json out = json::object();
  for (auto& [cls, vars] : entries_) {
    json c = json::object();
    for (auto& [n, e] : vars)
      if (e.get) c[n] = e.get();
    // A class whose statics only have resets gets no entry in the dump.
    if (!c.empty()) out[cls] = std::move(c);
  }
  return out;
}

void StaticRegistry::ResetAll() const {
  for (auto& [cls, vars] : entries_)
    for (auto& [n, e] : vars)
      if (e.reset) e.reset();
}

namespace detail {

void TypeFail(LoadContext& ctx, const char* expected, const json& j) {
  ctx.Fail(fmt::format("expected {}, got {}", expected, json_check::Preview(j)));
}

void NonFiniteFail(LoadContext& ctx, const json& j) {
  ctx.Fail(fmt::format("expected a finite number within a float's range, got {}", j.get<double>()));
}

// A null or dead target is saved as JSON null, which loads as an empty handle. Copies use instance
// ids, because a path may match several objects of the same name.
json SaveRef(const Tracked* t, SaveContext& ctx) {
  if (!t || !t->alive()) return nullptr;
  if (ctx.copying) return json{{"$id", t->instanceId()}};
  if (auto* o = dynamic_cast<const Object*>(t)) return o->path();
  if (auto* c = dynamic_cast<const Component*>(t))
    return c->object().path() + "#" + (c->type() ? c->type()->name : std::string("?"));
  return nullptr;
}

std::vector<Component*> ComponentsOf(Object* o) {
  std::vector<Component*> out;
  if (o)
    for (auto& c : o->components())
      if (c->alive()) out.push_back(c.get());
  return out;
}

namespace {
// A relative path with a file root is searched for only below that root, with no fallback to other
// roots. Otherwise the first segment names a root: "/GameManager/Canvas" gives first "GameManager"
// and rest "Canvas".
Object* ResolvePath(const std::string& path, Object* fileRoot, const std::vector<Object*>* built) {
  std::string_view p = path;
  const bool absolute = !p.empty() && p.front() == '/';
  if (!absolute && fileRoot) {
    if (p.empty() || p == ".") return fileRoot;
    return fileRoot->Find(p);
  }
  if (absolute) p.remove_prefix(1);
  auto slash = p.find('/');
  std::string_view first = p.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
  // Roots made by the current load come before those already in the world, so a new object wins
  // over an older one of the same name. If the rest of the path isn't found under one root, the
  // next root with that name is tried.
  if (built)
    for (Object* r : *built)
      if (r->name() == first) {
        Object* o = rest.empty() ? r : r->Find(rest);
        if (o) return o;
      }
  if (Runtime::Exists())
    for (auto& r : Runtime::Get().roots())
      if (r->alive() && r->name() == first) {
        Object* o = rest.empty() ? r.get() : r->Find(rest);
        if (o) return o;
      }
  return nullptr;
}
}  // namespace

void LoadRef(const json& j, LoadContext& ctx, std::function<bool(Object*, Tracked*)> assign, const char*) {
  // Built now because the context will have moved on to other objects and fields by the time the
  // fixup runs.
  std::string where = ctx.file + ": object '" + ctx.objectPath + "': field '" + ctx.field + "'";
  if (j.is_object() && j.contains("$id") && ctx.copying) {
    const std::uint64_t id = j["$id"].get<std::uint64_t>();
    auto* copies = ctx.copies;
    ctx.fixups.push_back([id, copies, assign] {
      Tracked* t = nullptr;
      // A target that was itself copied maps to its copy; one outside the copied set is looked up
      // by id and stays shared with the source.
      if (copies) {
        auto it = copies->find(id);
        if (it != copies->end()) t = it->second;
      }
      if (!t && Runtime::Exists()) t = Runtime::Get().FindById(id);
      if (!t) return;  // the original pointed at something already gone
      Object* o = dynamic_cast<Object*>(t);
      if (!o)
        if (auto* c = dynamic_cast<Component*>(t)) o = &c->object();
      assign(o, dynamic_cast<Component*>(t) ? t : nullptr);
    });
    return;
  }
  if (!j.is_string()) TypeFail(ctx, "a reference path (string) or null", j);
  std::string path = j.get<std::string>();
  std::string typeName;
  // "Canvas/Health#Text" splits into path "Canvas/Health" and type "Text". Without a type name,
  // assign gets a null component and picks a match from the object itself.
  if (auto hash = path.find('#'); hash != std::string::npos) {
    typeName = path.substr(hash + 1);
    path = path.substr(0, hash);
  }
  Object* fileRoot = ctx.fileRoot;
  const std::vector<Object*>* built = ctx.roots;
  ctx.fixups.push_back([=] {
    Object* o = ResolvePath(path, fileRoot, built);
    if (!o) throw LoadError(where + ": unresolved reference '" + path + "'");
    Tracked* t = nullptr;
    if (!typeName.empty()) {
      // Compares the registered name exactly, so naming a base type doesn't find a derived
      // component.
      for (auto& c : o->components())
        if (c->type() && c->type()->name == typeName) { t = c.get(); break; }
      if (!t) throw LoadError(where + ": '" + path + "' has no component " + typeName);
    }
    if (!assign(o, t)) throw LoadError(where + ": '" + path + "' is not of the field's type");
  });
}

// Walks the keys of the JSON, not the fields, so a member without a key keeps its current value,
// while an unknown key or a runtime field is an error.
void LoadRecord(const std::vector<FieldInfo>& fields, void* obj, const json& j, LoadContext& ctx) {
  if (!j.is_object()) TypeFail(ctx, "an object", j);
  const std::string outer = ctx.field;
  for (auto& [k, v] : j.items()) {
    // Nested records extend the name: inside "stats", key "hp" is reported as "stats.hp". The
    // outer name is put back after the loop for the caller's next field.
    ctx.field = outer.empty() ? k : outer + "." + k;
    const FieldInfo* f = nullptr;
    for (auto& fi : fields)
      if (fi.name == k && !fi.runtime) f = &fi;
    if (!f) ctx.Fail("unknown field");
    f->load(obj, v, ctx);
  }
  ctx.field = outer;
}

json SaveRecord(const std::vector<FieldInfo>& fields, const void* obj, SaveContext& ctx, bool withState) {
  json out = json::object();
  for (auto& f : fields)
    if (withState || !f.runtime) out[f.name] = f.save(obj, ctx);
  return out;
}

}  // namespace detail
}  // namespace eng
