#pragma once

#include "objects/BasePathObject.h"

#include <string>

// A find of the larger edition (a collection piece, a sticker) that the player picks up with a
// click, without an order; the current player's profile records it. Only with the configuration
// bool "gv" and while the profile does not know it yet is it shown and clickable (always in the
// level editor); otherwise it stays on the field invisible and inert. While the level editor
// edits it, its id lives in its init text.
class CCollectibleObject : public CBasePathObject
{
public:
    // The type and record, the id from the class's attribute (kept in the init text), and the
    // look when the find is to be shown.
    void Load(const pugi::xml_node& node) override;
    // The id attribute (from the init text), then the common attributes with an empty init text.
    void Save(pugi::xml_node& node) override;
    // Never blocks.
    bool IsBlocking() override { return false; }
    // The init text is the id, which the level loader does not run.
    bool HasInitCode() const override { return false; }

    const std::string& GetFindId() const { return m_FindId; }
    // Whether the find is shown (and can be picked up).
    bool IsOffered() const { return m_Offered; }

protected:
    CCollectibleObject(const char* type, const char* idAttribute);

    // Whether the current player has found the id in the current game mode.
    virtual bool IsFound(const std::string& id) const = 0;
    // Makes the class's look.
    virtual void MakeLook() = 0;
    // Records the find in the current player's profile and lets it fade away.
    void Record();
    virtual void RecordFind(const std::string& id) = 0;
    // The find's notice gets ready while the level loads (nothing by default).
    virtual void PrepareNotice(const std::string& /*id*/) {}

private:
    const char* m_TypeName;
    const char* m_IdAttribute;
    std::string m_FindId;
    bool m_Offered = false;
};
