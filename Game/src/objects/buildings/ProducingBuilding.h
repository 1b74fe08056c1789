#pragma once

#include "level/WidgetRef.h"
#include "objects/buildings/BaseBuilding.h"

#include <functional>
#include <vector>

// A building that produces (building kind 2): once built, each production cycle ends with its
// product, a resource object standing on the building's road point, flying out to the product
// position, where it waits for a worker (or, with the hat booster, is delivered at once); its
// collection starts the next cycle. It shows its persons at work, while it produces or while a
// product waits. The factories give the record's goods of their level; the market chooses.
class CProducingBuilding : public CBaseBuilding
{
public:
    // What sets one producing building apart from another.
    struct SFamily
    {
        // The house kind of the balance table (its maximum level); -1: one level only.
        int house;
        const char* folder;
        const char* personsLayout;
        // Played when a product is shown; null: none.
        const char* produceSound;
        // Played on a level change besides "game_build_complete"; null: none.
        const char* completeSound;
        // The persons show while a product waits (and hide while producing), or the other way.
        bool personsWhileWaiting;
    };
    using ProductCreator = std::function<CBasePathObject*()>;

    // Nothing is produced until built; the market's persons, the food factory's animations and
    // the products come with Load and OnAddedToParent.
    void Load(const pugi::xml_node& node) override;
    // Beside the marks, the products, unless the level editor is open.
    void OnAddedToParent() override;
    // Delivers a product at once: a finished one (or, forced, the next one) unless an order or
    // a worker is on it.
    bool CollectProduct(bool force) override;
    // The presentation of the new level, then the persons of a producing building fade in.
    void SetLevel(int level, bool lowering) override;
    // Shows a finished product: it flies out to the product position and waits.
    void Produce() override;
    void HidePersons() override;
    const char* GetPictureFolder() const override { return GetFamily().folder; }

    // The product shown or delivered last (the factories' one product).
    CBasePathObject* GetCurrentProduct() const { return m_CurrentProduct.Get(); }
    // Every product, in index order.
    std::vector<CBasePathObject*> GetProducts() const;
    // The product of an index, or null.
    CBasePathObject* GetProduct(size_t index) const;
    TVZ::tarvel::ui::CBaseWidget* GetPersons() const { return m_Persons.Get(); }

protected:
    virtual const SFamily& GetFamily() const = 0;
    // The products, each a resource class's creation function with its resource id.
    virtual std::vector<std::pair<ProductCreator, const char*>> GetProductKinds() const = 0;
    // The product of the next cycle (the factories' one product).
    virtual CBasePathObject* ChooseProduct();
    // The product a collection delivers (the factories' one product).
    virtual CBasePathObject* GetProductToCollect(bool force);
    // What a shown or delivered product gives: the record's goods of the factory's level;
    // null leaves the product's own record (the market).
    virtual const Items* GetProductGives() const;
    // After a product's work: the next cycle, and the persons follow.
    virtual void OnProductDone();

    // Makes a product ready to fly out: in front, opaque again, visible and clickable.
    void PrepareProduct(CBasePathObject* product);
    // The persons at work take the building's mirroring.
    void FacePersons();
    // The flight of a product to the building's product position.
    void AddFlight(TVZ::tarvel::helpers::CActionQueue& queue, CBasePathObject* product);
    // A fade of the persons, on a queue of the building's own.
    void FadePersons(bool in);

    CWidgetRef<CBasePathObject> m_CurrentProduct;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CBaseWidget> m_Persons;

private:
    void CreateProducts();

    std::vector<CWidgetRef<CBasePathObject>> m_Products;
};
