// A small model for the tree viewer tests: folders and files with a size, their informer (names in
// column 0, sizes in column 1, edited in place) and the tree that shows them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/base/fref.h"
#include "frame/graphed/edit/gtreeinformer.h"
#include "frame/graphed/edit/gtreeviewer.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/udrawport.h"
#include "frame/trees/gtree.h"
#include "frame/values/uvalue.h"

namespace treeexplorer {

struct Item : CmObject {
    std::string name;
    int size;
    bool folder;
    Item(const char* n, int s, bool f) : name(n), size(s), folder(f) {}
};

struct Informer : GTreeInformer {
    std::vector<std::string> edits; // "<item>:<column>=<text>" for every committed cell
    int opened = 0;
    explicit Informer(GTree* tree) : GTreeInformer(tree, 0) {}

    const char* getText(CmObject* object) override { return static_cast<Item*>(object)->name.c_str(); }
    bool renameEntry(GTreeEntry* entry, const char* text) override
    {
        static_cast<Item*>(entry->getDataObject())->name = text;
        return true;
    }
    bool canHaveSubEntries(CmObject* object) override { return static_cast<Item*>(object)->folder; }
    bool getColumns(CmObject*, UColumnList& columns, bool folderViewer) override
    {
        if (!folderViewer || columns.getCount() > 0)
            return folderViewer;
        columns.addColumn(140, "Name");
        columns.addColumn(80, "Size");
        return true;
    }
    bool drawCell(GTreeEntry* entry, UDrawPort& port, const URect& cell, int32_t column, int32_t) override
    {
        if (column != 1 || !entry->getDataObject())
            return false;
        port.setFont(getStyle().getFont()); // selected rows draw their text in the selection colour
        port.drawText(std::to_string(static_cast<Item*>(entry->getDataObject())->size).c_str(), cell, 1, 4);
        return true;
    }
    // A click or Tab on the size cell opens an editor for it.
    bool onEntryClick(GTreeEntry* entry, const URect& cell, int32_t column, UView* view, int32_t) override
    {
        ++opened;
        if (column != 1 || !entry->getDataObject())
            return false;
        auto* viewer = static_cast<GTreeViewerBase*>(view);
        const std::string text = std::to_string(static_cast<Item*>(entry->getDataObject())->size);
        return viewer->beginEdit(new UTextEdit(cell, 3, text.c_str(), nullptr, 0), nullptr, -1);
    }
    bool setCellValue(GTreeEntry* entry, int32_t column, UValue* value, const URect&) override
    {
        CmCString text;
        value->getText(text);
        auto* item = static_cast<Item*>(entry->getDataObject());
        if (!item)
            return false;
        edits.push_back(item->name + ":" + std::to_string(column) + "=" + text.getText());
        if (column == 1)
            item->size = std::atoi(text.getText());
        return true;
    }
    // Sorting by the size column compares sizes; by the name column, names.
    int32_t compareEntries(const GTreeEntry* a, const GTreeEntry* b) override
    {
        const auto* x = static_cast<Item*>(a->getDataObject());
        const auto* y = static_cast<Item*>(b->getDataObject());
        if (a->getParent() && a->getParent()->getSortColumn() == 1)
            return x->size - y->size;
        return GTreeInformer::compareEntries(a, b);
    }
};

// Project / Audio (Kick 30, Snare 20, Loops / (Beat 50)), Midi (Bass 10), Mixdown 70.
struct Model {
    std::vector<std::unique_ptr<Item>> items;
    FRef<GTree> tree;
    Informer* informer = nullptr; // one reference, released by the model

    Item* make(const char* name, int size, bool folder)
    {
        items.push_back(std::make_unique<Item>(name, size, folder));
        return items.back().get();
    }
    GTreeEntry* add(GTreeEntry* parent, const char* name, int size = 0, bool folder = false)
    {
        return tree->addEntry(parent, make(name, size, folder), nullptr);
    }
    Model()
    {
        tree = FRef<GTree>::adopt(new GTree(nullptr, make("Project", 0, true), 0));
        informer = new Informer(tree.get());
        GTreeEntry* root = tree->getRoot();
        GTreeEntry* audio = add(root, "Audio", 0, true);
        add(audio, "Kick", 30);
        add(audio, "Snare", 20);
        GTreeEntry* loops = add(audio, "Loops", 0, true);
        add(loops, "Beat", 50);
        GTreeEntry* midi = add(root, "Midi", 0, true);
        add(midi, "Bass", 10);
        add(root, "Mixdown", 70);
    }
    ~Model() { informer->release(); }
    GTreeEntry* find(const char* name) const
    {
        for (GTreeIterator it(tree.get(), GTreeIterator::kRecursive); !it.isDone();) {
            GTreeEntry* e = it.next();
            if (tree->getEntryText(e) && std::string(tree->getEntryText(e)) == name)
                return e;
        }
        return nullptr;
    }
};

} // namespace treeexplorer
