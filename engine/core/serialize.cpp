// Scenes and templates as data: building objects from JSON, copying live objects, the dump.
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"

#include <fmt/format.h>

namespace eng {

namespace {
// Deeper than any authored scene; far shallower than what overflows the stack under the sanitizers.
constexpr int kMaxObjectDepth = 100;

// An empty parent gives the bare name, so paths never start with a slash: "Canvas" at the top,
// then "Canvas/Title" below it.
std::string Join(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// Decodes into a fresh value-initialised T, not over the object's current value, so the result can
// go through a setter. Whatever the codec leaves untouched has T's default.
template <class T>
T ReadAs(const json& v, LoadContext& ctx) {
  T out{};
  Codec<T>::Load(out, v, ctx);
  return out;
}
}  // namespace

// The returned pointer stays good while other templates are added, because std::map never moves
// its nodes; BuildObject relies on this when nested templates are parsed during its use. Failures
// are not cached: a missing file (null, no log line) or a malformed one (null, logged) is read
// again on the next call.
const json* Runtime::TemplateData(std::string_view name) {
  auto it = templates_.find(name);
  if (it != templates_.end()) return &it->second;
  const std::string file = "templates/" + std::string(name) + ".json";
  auto text = Assets::ReadText(file);
  if (!text) return nullptr;
  // The arguments after the text mean no callback, no exceptions and comments allowed. With
  // exceptions off, a syntax error comes back as a discarded value, which the next check catches.
  json j = json::parse(*text, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    log::Error("{}: not a JSON object", file);
    return nullptr;
  }
  return &templates_.emplace(std::string(name), std::move(j)).first->second;
}

// Returns a detached tree. An entry with "template" is built from that template's data and then
// changed by the entry's own keys; any other entry is built from its keys alone. Fixups gathered
// on the way are left in ctx, for the outermost caller to run once the whole tree exists.
std::unique_ptr<Object> Runtime::BuildObject(const json& entry, LoadContext& ctx, const std::string& parentPath) {
  // Building recurses per level: a file nested thousands deep (or a template that contains
  // itself) would overflow the stack.
  if (ctx.depth > kMaxObjectDepth) {
    // A path this deep can be very long, so the message keeps its last 200 characters, the end
    // where the nesting went too far.
    ctx.objectPath = parentPath.size() > 200 ? "..." + parentPath.substr(parentPath.size() - 200) : parentPath;
    ctx.field = "children";
    ctx.Fail(fmt::format("objects and templates nest deeper than {} levels", kMaxObjectDepth));
  }
  if (!entry.is_object()) {
    ctx.objectPath = parentPath;
    ctx.field.clear();
    ctx.Fail("an object entry must be a JSON object");
  }
  if (entry.contains("template")) {
    ctx.objectPath = parentPath;
    ctx.field = "template";
    if (!entry["template"].is_string()) ctx.Fail("expected a template name");
    const std::string name = entry["template"].get<std::string>();
    const json* data = TemplateData(name);
    if (!data) ctx.Fail("unknown template '" + name + "'");

    // The template body gets its own context, so errors name the template's file and its file root
    // is its own top object, not the root of the file that uses it. The roots and the copy map are
    // shared with the caller. Depth goes up by one, which is how a template that contains itself
    // reaches the limit.
    LoadContext tctx;
    tctx.file = "templates/" + name + ".json";
    tctx.templateRootPending = true;
    tctx.roots = ctx.roots;
    tctx.copying = ctx.copying;
    tctx.copies = ctx.copies;
    tctx.depth = ctx.depth + 1;
    auto obj = BuildObject(*data, tctx, parentPath);
    // The fixups move up instead of running here, since the objects around this instance may not
    // be built yet.
    for (auto& f : tctx.fixups) ctx.fixups.push_back(std::move(f));

    // The instance's own keys and overrides; their references start at the instance root.
    LoadContext octx;
    octx.file = ctx.file;
    octx.fileRoot = obj.get();
    octx.roots = ctx.roots;
    octx.copying = ctx.copying;
    octx.copies = ctx.copies;
    octx.depth = ctx.depth + 1;
    const std::string path = Join(parentPath, entry.contains("name") && entry["name"].is_string()
                                                  ? entry["name"].get<std::string>() : obj->name());
    // The order sets precedence: template values first, then the instance's own keys, then
    // overrides. With "active": true on the instance and "active": false in the override for ".",
    // the root ends up inactive.
    ApplyObjectKeys(*obj, entry, octx, true);
    if (entry.contains("overrides")) {
      const json& ov = entry["overrides"];
      octx.objectPath = path;
      octx.field = "overrides";
      if (!ov.is_object()) octx.Fail("expected an object of path to changes");
      for (auto& [p, patch] : ov.items()) {
        // An empty path or "." means the instance root; other paths are searched for from that
        // root.
        Object* target = (p.empty() || p == ".") ? obj.get() : obj->Find(p);
        octx.objectPath = Join(path, p);
        octx.field = "overrides";
        if (!target) octx.Fail("no object at '" + p + "' in template '" + name + "'");
        if (!patch.is_object()) octx.Fail("expected an object of changes");
        ApplyObjectKeys(*target, patch, octx, true);
      }
    }
    for (auto& f : octx.fixups) ctx.fixups.push_back(std::move(f));
    return obj;
  }

  auto obj = std::make_unique<Object>("Object");
  // The first plain object of a template becomes its file root. The flag is cleared before the
  // children are built, so none of them can take its place.
  if (ctx.templateRootPending) {
    ctx.fileRoot = obj.get();
    ctx.templateRootPending = false;
  }
  // The name is read ahead of the other keys because the object path used in error messages needs
  // it. Without one, the object stays "Object".
  if (entry.contains("name") && entry["name"].is_string()) obj->setName(entry["name"].get<std::string>());
  ctx.objectPath = Join(parentPath, obj->name());
  ApplyObjectKeys(*obj, entry, ctx, false);
  return obj;
}

// Applies the keys present and leaves the rest of the object as it was. With patch set, as for
// template instances and overrides, "components" may also be an object that edits existing
// components, and "addComponents" is accepted. An unknown key fails the load, so a misspelling
// does not pass unnoticed.
void Runtime::ApplyObjectKeys(Object& o, const json& entry, LoadContext& ctx, bool patch) {
  const std::string parentPath = ctx.objectPath.empty() ? std::string() : ctx.objectPath;
  for (auto& [k, v] : entry.items()) {
    ctx.field = k;
    if (k == "template" || k == "overrides") continue;
    if (k == "$id") {
      // While copying, this maps the source object's id to its new counterpart. In other loads the
      // key is accepted and ignored.
      if (ctx.copying && ctx.copies) (*ctx.copies)[v.get<std::uint64_t>()] = &o;
    } else if (k == "name") {
      o.setName(ReadAs<std::string>(v, ctx));
    } else if (k == "tag") {
      o.setTag(ReadAs<std::string>(v, ctx));
    } else if (k == "layer") {
      if (v.is_string()) {
        int l = NameToLayer(v.get<std::string>());
        if (l < 0) ctx.Fail("unknown layer name '" + v.get<std::string>() + "'");
        o.setLayer(l);
      } else {
        int l = ReadAs<int>(v, ctx);
        if (l < 0 || l > 31) ctx.Fail("layer must be 0 to 31");
        o.setLayer(l);
      }
    } else if (k == "active") {
      // The flag is written directly because the object is still detached; Awake and OnEnable
      // belong to the later Place step.
      o.activeSelf_ = ReadAs<bool>(v, ctx);
    } else if (k == "position") {
      o.transform().setLocalPosition(ReadAs<Vec3>(v, ctx));
    } else if (k == "rotation") {
      o.transform().setLocalRotation(ReadAs<Quat>(v, ctx));
    } else if (k == "scale") {
      o.transform().setLocalScale(ReadAs<Vec3>(v, ctx));
    } else if (k == "components") {
      if (patch && v.is_object()) {
        for (auto& [typeKey, fields] : v.items()) {
          ctx.field = "components." + typeKey;
          std::string typeName = typeKey;
          int nth = 0;
          // "#n" picks among components of the same type, counting from 0. For "Image#1", nth
          // starts at 1: the first Image does not match but lowers it to 0, and the second is
          // taken. Other types leave nth alone, since the name is compared first. No suffix means
          // the first one.
          if (auto h = typeKey.find('#'); h != std::string::npos) {
            typeName = typeKey.substr(0, h);
            nth = std::atoi(typeKey.c_str() + h + 1);
          }
          Component* target = nullptr;
          for (auto& c : o.components_)
            if (c->type() && c->type()->name == typeName && nth-- == 0) { target = c.get(); break; }
          if (!target) ctx.Fail("no component " + typeKey + " to change");
          LoadComponentFields(*target, fields, ctx, true);
        }
      } else {
        // An array adds components, even in a patch; it does not replace those the template
        // already made.
        LoadComponents(o, v, ctx);
      }
    } else if (k == "addComponents" && patch) {
      LoadComponents(o, v, ctx);
    } else if (k == "children") {
      if (!v.is_array()) ctx.Fail("expected an array of objects");
      const std::string here = ctx.objectPath;
      ++ctx.depth;
      for (auto& childSpec : v) {
        auto child = BuildObject(childSpec, ctx, here);
        // The parent link is set directly, so the transform has to be told that what it hangs from
        // has changed.
        child->parent_ = &o;
        child->transform_.Changed();
        o.children_.push_back(std::move(child));
        // Building the child left its own path in ctx. Putting this object's path back keeps
        // errors in later siblings and keys pointing at the right place.
        ctx.objectPath = here;
      }
      --ctx.depth;
    } else {
      ctx.Fail("unknown key");
    }
  }
  ctx.objectPath = parentPath;
  ctx.field.clear();
}

void Runtime::LoadComponents(Object& o, const json& list, LoadContext& ctx) {
  if (!list.is_array()) ctx.Fail("expected an array of components");
  for (auto& entry : list) {
    ctx.field = "components";
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
      ctx.Fail("a component needs a \"type\" name");
    const std::string typeName = entry["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type) ctx.Fail("unknown component type '" + typeName + "'");
    if (!type->create) ctx.Fail("component type '" + typeName + "' is abstract");
    Component* c = o.AddComponent(*type);
    // LoadComponentFields finds its fields through the component's type, so this must be set
    // before that call.
    c->type_ = type;
    LoadComponentFields(*c, entry, ctx, false);
  }
}

void Runtime::LoadComponentFields(Component& c, const json& entry, LoadContext& ctx, bool patch) {
  if (!entry.is_object()) ctx.Fail("expected an object of fields");
  const std::string typeName = c.type() ? c.type()->name : "?";
  for (auto& [k, v] : entry.items()) {
    // In a component entry "type" only names the class to create. A patch has the type in its key,
    // so there "type" is looked up like any other field.
    if (k == "type" && !patch) continue;
    ctx.field = typeName + "." + k;
    if (k == "enabled") {
      c.enabled_ = ReadAs<bool>(v, ctx);
      continue;
    }
    if (k == "$id") {
      if (ctx.copying && ctx.copies) (*ctx.copies)[v.get<std::uint64_t>()] = &c;
      continue;
    }
    const FieldInfo* f = c.type() ? c.type()->FindField(k) : nullptr;
    // Runtime fields are refused as if unknown: they appear in the dump as state but cannot be set
    // from data.
    if (!f || f->runtime) ctx.Fail("unknown field");
    f->load(&c, v, ctx);
  }
}

// Without outer, this call owns the context and resolves references before it returns. With outer,
// the file and fileRoot arguments go unused and the caller must run the fixups itself, as
// BuildCopy does.
std::vector<std::unique_ptr<Object>> Runtime::BuildFromData(const json& objects, const std::string& file,
                                                            Object* fileRoot, LoadContext* outer) {
  LoadContext own;
  LoadContext& ctx = outer ? *outer : own;
  std::vector<Object*> builtRoots;
  if (!outer) {
    ctx.file = file;
    ctx.fileRoot = fileRoot;
    ctx.roots = &builtRoots;
  }
  std::vector<std::unique_ptr<Object>> built;
  auto add = [&](const json& entry) {
    ctx.objectPath.clear();
    built.push_back(BuildObject(entry, ctx, ""));
    builtRoots.push_back(built.back().get());
  };
  if (objects.is_array()) {
    for (auto& entry : objects) add(entry);
  } else {
    add(objects);
  }
  if (!outer) {
    // Runs after the last root is built, so an entry can refer to one that comes later in the
    // list.
    for (auto& f : ctx.fixups) f();
    ctx.fixups.clear();
  }
  return built;
}

// Two passes: the whole group is adopted before the first object is placed, so an Awake in the
// first object already finds the others in the hierarchy.
std::vector<Object*> Runtime::Place(std::vector<std::unique_ptr<Object>> built, Object* parent) {
  std::vector<Object*> out;
  for (auto& o : built) out.push_back(Adopt(std::move(o), parent));
  for (Object* o : out) PlaceInWorld(*o);
  return out;
}

// The build finishes before Place starts, so a LoadError leaves no half-made objects in the world.
std::vector<Object*> Runtime::CreateFromData(const json& objects, const std::string& file, Object* parent) {
  return Place(BuildFromData(objects, file), parent);
}

// Wraps the name in a one-entry list so that it takes the same path as a template inside a scene.
// A LoadError becomes a log line and null, which PlaceBuilt passes on.
std::unique_ptr<Object> Runtime::BuildTemplate(std::string_view templateName) {
  json entry = json::array({json{{"template", std::string(templateName)}}});
  try {
    return std::move(BuildFromData(entry, "templates/" + std::string(templateName) + ".json").front());
  } catch (const LoadError& e) {
    log::Error("cannot make template: {}", e.what());
    return nullptr;
  }
}

Object* Runtime::PlaceBuilt(std::unique_ptr<Object> built, Object* parent, const Vec3* pos, const Quat* rot) {
  if (!built) return nullptr;
  // Adoption comes before the pose because pos and rot are in world space, and the local values
  // they lead to depend on the parent.
  Object* o = Adopt(std::move(built), parent);
  // The pose is set before Awake runs.
  if (pos) o->transform().setPosition(*pos);
  if (rot) o->transform().setRotation(*rot);
  PlaceInWorld(*o);
  return o;
}

Object* Runtime::Instantiate(std::string_view templateName, Object* parent) {
  return PlaceBuilt(BuildTemplate(templateName), parent, nullptr, nullptr);
}

Object* Runtime::Instantiate(std::string_view templateName, const Vec3& pos, const Quat& rot, Object* parent) {
  return PlaceBuilt(BuildTemplate(templateName), parent, &pos, &rot);
}

// Writes the keys ApplyObjectKeys reads, with the pose in local space, so the result can be built
// again. Ids are added only when copying.
json Runtime::SaveObject(const Object& o, SaveContext& ctx) const {
  json j = json::object();
  if (ctx.copying) j["$id"] = o.instanceId();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["layer"] = o.layer();
  j["active"] = o.activeSelf();
  j["position"] = Codec<Vec3>::Save(o.transform().localPosition(), ctx);
  j["rotation"] = Codec<Quat>::Save(o.transform().localRotation(), ctx);
  j["scale"] = Codec<Vec3>::Save(o.transform().localScale(), ctx);
  json comps = json::array();
  for (auto& c : o.components()) {
    // Types without a create function are left out because LoadComponents would reject them; dead
    // components are not carried into the copy.
    if (!c->alive() || !c->type() || !c->type()->create) continue;
    json cj = detail::SaveRecord(c->type()->fields, c.get(), ctx, false);
    cj["type"] = c->type()->name;
    cj["enabled"] = c->enabled();
    if (ctx.copying) cj["$id"] = c->instanceId();
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  json children = json::array();
  for (int i = 0; i < o.childCount(); ++i)
    if (o.child(i)->alive()) children.push_back(SaveObject(*o.child(i), ctx));
  j["children"] = std::move(children);
  return j;
}

// Copies by saving to JSON and building from that. An original with id 7 and a child with id 9
// leave copies holding 7 for the new root and 9 for the new child. The map is a local, so the
// fixups have to run inside this function.
std::unique_ptr<Object> Runtime::BuildCopy(const Object& original) {
  SaveContext sctx{true};
  json entry = SaveObject(original, sctx);
  std::map<std::uint64_t, Tracked*> copies;
  std::vector<Object*> roots;
  LoadContext ctx;
  ctx.file = "<copy of " + original.path() + ">";
  ctx.copying = true;
  ctx.copies = &copies;
  ctx.roots = &roots;
  try {
    auto built = BuildFromData(entry, ctx.file, nullptr, &ctx);
    // Held back until now because the id map is complete only when the whole copy has been built.
    for (auto& f : ctx.fixups) f();
    return std::move(built.front());
  } catch (const LoadError& e) {
    log::Error("cannot copy object: {}", e.what());
    return nullptr;
  }
}

Object* Runtime::Instantiate(const Object& original, Object* parent) {
  if (parent) return PlaceBuilt(BuildCopy(original), parent, nullptr, nullptr);
  // With no parent the copy becomes a root, so the saved local pose would put it elsewhere. An
  // original at local (1,0,0) under an unrotated, unscaled parent at (10,0,0) is copied to
  // (11,0,0). With a parent given, the local pose is kept relative to that one.
  return Instantiate(original, original.transform().position(), original.transform().rotation(), nullptr);
}

Object* Runtime::Instantiate(const Object& original, const Vec3& pos, const Quat& rot, Object* parent) {
  return PlaceBuilt(BuildCopy(original), parent, &pos, &rot);
}

// Gives a flat list, each parent before its children, with world positions and Euler angles. It is
// meant for reading: unlike SaveObject's result, its keys are not those the loader accepts.
json Runtime::Dump() const {
  SaveContext ctx;
  json objects = json::array();
  for (auto& r : roots_) {
    std::function<void(const Object&)> visit = [&](const Object& o) {
      // Returning here leaves out the dead object's whole subtree as well.
      if (!o.alive()) return;
      json j;
      j["path"] = o.path();
      j["active"] = o.activeInHierarchy();
      j["activeSelf"] = o.activeSelf();
      j["tag"] = o.tag();
      j["layer"] = o.layer();
      j["position"] = Codec<Vec3>::Save(o.transform().position(), ctx);
      j["rotation"] = Codec<Vec3>::Save(o.transform().eulerAngles(), ctx);
      json comps = json::array();
      for (auto& c : o.components()) {
        if (!c->alive()) continue;
        json cj;
        cj["type"] = c->type() ? c->type()->name : std::string("?");
        cj["enabled"] = c->enabled();
        if (c->type()) {
          json fields = json::object(), state = json::object();
          // Splits the fields by kind: runtime ones go under "state", which is dropped when empty,
          // and the loadable ones under "fields".
          for (auto& f : c->type()->fields) (f.runtime ? state : fields)[f.name] = f.save(c.get(), ctx);
          cj["fields"] = std::move(fields);
          if (!state.empty()) cj["state"] = std::move(state);
        }
        comps.push_back(std::move(cj));
      }
      j["components"] = std::move(comps);
      objects.push_back(std::move(j));
      for (int i = 0; i < o.childCount(); ++i) visit(*o.child(i));
    };
    visit(*r);
  }
  json out;
  out["frame"] = frame_;
  out["time"] = clock_.time;
  out["timeScale"] = clock_.timeScale;
  out["scene"] = sceneName_;
  out["objects"] = std::move(objects);
  out["statics"] = StaticRegistry::Get().Dump();
  return out;
}

// Indents by two spaces and leaves non-ASCII text as it is instead of escaping it.
std::string Runtime::DumpText() const { return Dump().dump(2, ' ', false, json::error_handler_t::replace); }

}  // namespace eng
