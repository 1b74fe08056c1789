/*
 * Exposes C++ classes to Lua through two tables for each class: a class table with its methods and
 * constructor, and a metatable for the boxes that wrap its objects. Reading a field tries the
 * registered properties from the class up through its bases, then the class table. Calls reach an
 * ICallable through Trampoline or ClassCall. Closures and boxes carry raw pointers to data the
 * binder owns, so the binder must outlive their use in the Lua state. CreateClass has to run for a
 * class before its base, constructor or methods are set.
 */
#include "script/LuaBinder.h"

#include <cstdarg>

namespace TVZ::script
{
namespace
{
// Registry keys: the binder of the state, and the mark that every box metatable carries.
const char kBinderKey = 0;
// Only the address serves as the key, so it cannot clash with a string or number key.
const char kBoxMarker = 0;

// The class travels as the closure's first upvalue, which lets one C function serve every
// registered class.
const SClassInfo* ClassUpvalue(lua_State* L)
{
    return static_cast<const SClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The box's object as the class that holds the field; a box that a script gave another class's
// metatable (through the debug library) is not one, and the field is an error.
void* FieldObject(lua_State* L, const SBox& box, const SClassInfo* holder, const char* key)
{
    void* object = detail::Upcast(box, holder);
    if (!object)
        detail::Error(L, "'%s' of a %s used on a %s", key, holder->name.c_str(), box.cls->name.c_str());
    return object;
}

// A box used through a field: a deleted object (or one given away without a life token) is an error.
void CheckAlive(lua_State* L, const SBox& box)
{
    // With a life token, the token alone decides whether a given-away object is still usable.
    // Without one, nothing can tell whether the engine has deleted it, so it is refused outright
    // below.
    if (box.collected || (box.tracked && box.life.expired()))
        detail::Error(L, "the %s was deleted", box.cls->name.c_str());
    if (!box.tracked && box.given)
        detail::Error(L, "the %s belongs to the engine now", box.cls->name.c_str());
}

int BoxIndex(lua_State* L)
{
    // Taken from the metatable, not from the box: PushObjectAs can put a derived class's metatable
    // on a box of its base class. Methods are then found in the derived class, while FieldObject
    // rejects its fields.
    const SClassInfo* info = ClassUpvalue(L);
    SBox* box = detail::ToBox(L, 1);
    if (box && lua_type(L, 2) == LUA_TSTRING)
    {
        const std::string key = lua_tostring(L, 2);
        // The search starts at the class itself, so its property hides one of the same name in a
        // base class, and a property hides a method.
        for (const SClassInfo* c = info; c; c = c->base)
        {
            auto it = c->properties.find(key);
            if (it == c->properties.end())
                continue;
            void* object = FieldObject(L, *box, c, key.c_str());
            CheckAlive(L, *box);
            return it->second->Get(L, object);
        }
    }
    // Methods: the class table, which looks further in its base classes.
    lua_rawgeti(L, LUA_REGISTRYINDEX, info->table);
    lua_pushvalue(L, 2);
    // Not a raw read: a name absent from the class table is sought through the __index that
    // SetBase installs. A name found nowhere gives nil, without an error.
    lua_gettable(L, -2);
    return 1;
}

int BoxNewIndex(lua_State* L)
{
    const SClassInfo* info = ClassUpvalue(L);
    SBox* box = detail::ToBox(L, 1);
    const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : nullptr;
    if (box && key)
    {
        for (const SClassInfo* c = info; c; c = c->base)
        {
            auto it = c->properties.find(key);
            if (it == c->properties.end())
                continue;
            void* object = FieldObject(L, *box, c, key);
            CheckAlive(L, *box);
            it->second->Set(L, object, 3);
            return 0;
        }
    }
    // Reached for unknown names and for keys that are not strings, so a misspelt assignment is
    // reported and not lost.
    detail::Error(L, "%s has no property '%s'", info->name.c_str(), key ? key : luaL_typename(L, 2));
}

// Runs once for a box, also when a script calls the finaliser by hand.
int BoxCollect(lua_State* L)
{
    SBox* box = detail::ToBox(L, 1);
    if (!box || box->collected)
        return 0;
    // Set before the object is destroyed, and destroy is cleared before it is called, so a
    // destructor that gets back to this box finds it deleted and cannot free the object twice.
    box->collected = true;
    if (box->destroy && box->object)
    {
        auto destroy = box->destroy;
        box->destroy = nullptr;
        destroy(box->object);
    }
    // Lua frees the userdata without running the C++ destructor of SBox, so the token has to be
    // let go by hand.
    box->life.reset(); // the only member that owns anything
    return 0;
}

int BoxEquals(lua_State* L)
{
    const SBox* a = detail::ToBox(L, 1);
    const SBox* b = detail::ToBox(L, 2);
    // For polymorphic classes identity is the address of the whole object, so boxes holding it as
    // different classes compare equal even where their object pointers differ.
    lua_pushboolean(L, a && b && a->identity == b->identity);
    return 1;
}

int BoxToString(lua_State* L)
{
    const SBox* box = detail::ToBox(L, 1);
    if (box)
        lua_pushfstring(L, "%s: %p", box->cls->name.c_str(), box->identity);
    else
        lua_pushstring(L, "?");
    return 1;
}

// The class table called as a function: the constructor.
int ClassCall(lua_State* L)
{
    const SClassInfo* info = ClassUpvalue(L);
    if (!info->constructor)
        detail::Error(L, "%s has no constructor", info->name.c_str());
    // Through __call the class table itself arrives as argument 1, which is why constructors are
    // bound with their first parameter at index 2.
    return info->constructor->Call(L);
}

// SLB.using(t): the classes of t become globals.
int Using(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    // A nil key starts the traversal. The loop tests the key's type before lua_tostring, which
    // would turn a number key into a string in place and confuse lua_next.
    lua_pushnil(L);
    while (lua_next(L, 1) != 0)
    {
        // The key stays for lua_next; the value goes into the global of its name.
        if (lua_type(L, -2) == LUA_TSTRING && std::string(lua_tostring(L, -2)) != "using")
            lua_setglobal(L, lua_tostring(L, -2));
        else
            lua_pop(L, 1);
    }
    return 0;
}
} // namespace

namespace detail
{
void Error(lua_State* L, const char* format, ...)
{
    // Level 1 is the function that called the running one, so the message opens with the position
    // in the script when that is a Lua function.
    luaL_where(L, 1);
    va_list args;
    va_start(args, format);
    lua_pushvfstring(L, format, args);
    va_end(args);
    lua_concat(L, 2);
    lua_error(L);
    std::terminate(); // lua_error does not return
}

const char* TypeNameAt(lua_State* L, int index)
{
    if (const SBox* box = ToBox(L, index))
        return box->cls->name.c_str();
    return luaL_typename(L, index);
}

SBox* ToBox(lua_State* L, int index)
{
    void* memory = lua_touserdata(L, index);
    // Light userdata is excluded because it is a bare pointer, not a block holding an SBox.
    // Without a metatable lua_getmetatable pushes nothing, so this return leaves the stack as it
    // was.
    if (!memory || lua_islightuserdata(L, index) || !lua_getmetatable(L, index))
        return nullptr;
    lua_rawgetp(L, -1, &kBoxMarker);
    const bool isBox = lua_toboolean(L, -1) != 0;
    lua_pop(L, 2);
    return isBox ? static_cast<SBox*>(memory) : nullptr;
}

void* Upcast(const SBox& box, const SClassInfo* target)
{
    if (!target)
        return nullptr;
    void* object = box.object;
    for (const SClassInfo* c = box.cls; c; c = c->base)
    {
        if (c == target)
            return object;
        if (!c->toBase)
            return nullptr;
        // With multiple inheritance a base can lie at another address inside the object, so each
        // step converts the pointer and does not merely relabel it.
        object = c->toBase(object);
    }
    return nullptr;
}

void CheckArgCount(lua_State* L, const char* name, int expected, int given, bool method)
{
    if (method && given == 0)
        Error(L, "%s: called without its object (call methods with ':')", name);
    if (given == expected)
        return;
    // Both counts include the object, which the script's author does not think of as an argument.
    // For 3 expected and 2 given the message says 2 expected, got 1.
    if (method)
    {
        --expected;
        --given;
    }
    Error(L, "%s: %d argument%s expected, got %d", name, expected, expected == 1 ? "" : "s", given);
}

int Trampoline(lua_State* L)
{
    auto* callable = static_cast<ICallable*>(lua_touserdata(L, lua_upvalueindex(1)));
    return callable->Call(L);
}

lua_Number CheckNumber(lua_State* L, int index, const char* fn, int arg)
{
    int isNumber = 0;
    // A string that reads as a number is accepted, so "12" passes as 12. The flag is needed
    // because a failed conversion also returns 0.
    const lua_Number value = lua_tonumberx(L, index, &isNumber);
    if (!isNumber)
        Error(L, "%s: argument %d: number expected, got %s", fn, arg, TypeNameAt(L, index));
    return value;
}
} // namespace detail

std::string SArg<std::string>::Get(lua_State* L, int index, const char* fn, int arg)
{
    const int type = lua_type(L, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        detail::Error(L, "%s: argument %d: string expected, got %s", fn, arg, detail::TypeNameAt(L, index));
    size_t length = 0;
    // A number is converted on a copy, so that a loop over the arguments is not disturbed.
    lua_pushvalue(L, index);
    const char* text = lua_tolstring(L, -1, &length);
    // Copied before the pop, since the text belongs to the Lua value; the explicit length keeps
    // embedded zero bytes.
    std::string result(text, length);
    lua_pop(L, 1);
    return result;
}

CLuaBinder::CLuaBinder(lua_State* L)
    : m_L(L)
{
    lua_pushlightuserdata(L, this);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kBinderKey);
    // CreateClass adds its class tables to this global, so it has to exist before the first
    // registration.
    lua_newtable(L);
    lua_pushcfunction(L, &Using);
    lua_setfield(L, -2, "using");
    lua_setglobal(L, "SLB");
}

CLuaBinder::~CLuaBinder() = default;

void CLuaBinder::Give(lua_State* L, int index)
{
    // Anything that is not a box is ignored. Clearing destroy stops BoxCollect from deleting the
    // object, and given bars further use where no life token can be checked.
    if (SBox* box = detail::ToBox(L, index))
    {
        box->destroy = nullptr;
        box->given = true;
    }
}

CLuaBinder* CLuaBinder::From(lua_State* L)
{
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kBinderKey);
    auto* binder = static_cast<CLuaBinder*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return binder;
}

const SClassInfo* CLuaBinder::Find(std::type_index type) const
{
    auto it = m_Classes.find(type);
    return it == m_Classes.end() ? nullptr : it->second.get();
}

SClassInfo& CLuaBinder::CreateClass(std::type_index type, const std::string& name)
{
    // Registering a type again returns the first entry and ignores the new name, so a class can be
    // extended later.
    auto it = m_Classes.find(type);
    if (it != m_Classes.end())
        return *it->second;
    auto owned = std::make_unique<SClassInfo>();
    // The entry is held by pointer in the map, so its address stays fixed while the closures below
    // keep it as an upvalue.
    SClassInfo& info = *owned;
    info.name = name;
    m_Classes.emplace(type, std::move(owned));
    m_Order.push_back(name);
    lua_State* L = m_L;

    // The class table: its methods, the constructor as __call, the base class as __index.
    lua_newtable(L);
    // This second table becomes the metatable of the class table; SetBase later adds __index to
    // it.
    lua_newtable(L);
    lua_pushlightuserdata(L, &info);
    lua_pushcclosure(L, &ClassCall, 1);
    lua_setfield(L, -2, "__call");
    lua_setmetatable(L, -2);
    lua_getglobal(L, "SLB");
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 1);
    // luaL_ref pops the table and keeps it reachable, even if a script removes the class from SLB.
    info.table = luaL_ref(L, LUA_REGISTRYINDEX);

    // The metatable of the boxes.
    lua_newtable(L);
    lua_pushboolean(L, 1);
    lua_rawsetp(L, -2, &kBoxMarker);
    lua_pushlightuserdata(L, &info);
    lua_pushcclosure(L, &BoxIndex, 1);
    lua_setfield(L, -2, "__index");
    lua_pushlightuserdata(L, &info);
    lua_pushcclosure(L, &BoxNewIndex, 1);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, &BoxCollect);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, &BoxEquals);
    lua_setfield(L, -2, "__eq");
    lua_pushcfunction(L, &BoxToString);
    lua_setfield(L, -2, "__tostring");
    lua_pushstring(L, name.c_str());
    lua_setfield(L, -2, "__name");
    // Scripts see the class name instead of the metatable, and cannot replace it.
    lua_pushstring(L, name.c_str());
    lua_setfield(L, -2, "__metatable");
    info.metatable = luaL_ref(L, LUA_REGISTRYINDEX);
    return info;
}

void CLuaBinder::SetBase(SClassInfo& info, const SClassInfo* base, void* (*toBase)(void*))
{
    // Registration order matters: a base class that is not yet known is an error here.
    if (!base)
        detail::Error(m_L, "the base class of %s is not registered", info.name.c_str());
    info.base = base;
    info.toBase = toBase;
    lua_rawgeti(m_L, LUA_REGISTRYINDEX, info.table);
    // Fetches the metatable that already holds __call. Its __index becomes the base's class table,
    // so method lookup climbs from table to table; a second call replaces the earlier base.
    lua_getmetatable(m_L, -1);
    lua_rawgeti(m_L, LUA_REGISTRYINDEX, base->table);
    lua_setfield(m_L, -2, "__index");
    lua_pop(m_L, 2);
}

void CLuaBinder::SetConstructor(SClassInfo& info, std::unique_ptr<ICallable> callable)
{
    info.constructor = callable.get();
    // Moving the owner does not move the callable, so the raw pointer above stays valid. A
    // constructor set later replaces that pointer, while the earlier callable lives on until the
    // binder goes.
    m_Callables.push_back(std::move(callable));
}

void CLuaBinder::SetMethod(SClassInfo& info, const std::string& name, std::unique_ptr<ICallable> callable)
{
    lua_rawgeti(m_L, LUA_REGISTRYINDEX, info.table);
    // Leaves the closure above the class table, where lua_setfield takes it; a method of the same
    // name is overwritten.
    PushCallable(std::move(callable));
    lua_setfield(m_L, -2, name.c_str());
    lua_pop(m_L, 1);
}

void CLuaBinder::PushCallable(std::unique_ptr<ICallable> callable)
{
    // The raw pointer must be read before the move below empties the owner.
    lua_pushlightuserdata(m_L, callable.get());
    lua_pushcclosure(m_L, &detail::Trampoline, 1);
    m_Callables.push_back(std::move(callable));
}

void CLuaBinder::SetGlobalNumber(const std::string& name, double value)
{
    lua_pushnumber(m_L, value);
    lua_setglobal(m_L, name.c_str());
}
} // namespace TVZ::script
