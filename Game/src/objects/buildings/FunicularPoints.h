#pragma once

#include "objects/buildings/FunicularPoint.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CPerson;

// The funicular records of the level by name, as the level's scripts make and fill them. A
// record handed to a script stays valid for the run (it is emptied when its level ends).
class CFunicularPoints
{
public:
    static CFunicularPoints& GetInstance();

    // A new, empty record under the name, in place of a former one.
    void Create(const std::string& name);
    // The record under the name, made empty first when there is none.
    CFunicularPoint* Get(const std::string& name);
    // Forgets every record (a new level).
    void Clear();
    // The ride of a person standing on one end of a record (the first in name order): from that
    // end to the other. False when the person stands on no record's end, or the record names no
    // funicular or no other end of the level.
    bool StartRide(CPerson* person);

    size_t GetCount() const { return m_Points.size(); }

private:
    CFunicularPoints() = default;
    void Retire(std::unique_ptr<CFunicularPoint> record);

    std::map<std::string, std::unique_ptr<CFunicularPoint>> m_Points;
    // Records no longer listed, kept for the scripts that may still hold them.
    std::vector<std::unique_ptr<CFunicularPoint>> m_Retired;
};
