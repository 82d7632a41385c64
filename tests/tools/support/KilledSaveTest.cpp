// What a kill left in a save folder: the files set aside as damaged are counted, a sound
// store opens as a file and passes the integrity check, a torn one fails it.
#include "KilledSave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "engine/Store.h"

namespace {

namespace fs = std::filesystem;

TEST(KilledSave, CountsOnlyTheFilesSetAsideAsDamaged) {
    testsupport::TempFolder tf("killed-save");
    for (const char* name :
         {"progress.db", "progress.db-wal", "progress.db.corrupt-1", "progress.db.corrupt-2"})
        std::ofstream(tf.path() / name) << "x";
    const KilledSave save(tf.path(), "store");
    EXPECT_EQ(save.setAside(0), 2);
    EXPECT_EQ(KilledSave(tf.path() / "missing", "store").setAside(0), 0);
}

TEST(KilledSave, ASoundStoreOpensAsAFileWithItsValuesAndPassesTheCheck) {
    testsupport::TempFolder tf("killed-save");
    const KilledSave save(tf.path(), "save");
    {
        engine::Store s = engine::Store::open(save.storeFile());
        s.setInt("level", 7);
        s.save();
    }
    const auto store = save.open(0);
    ASSERT_TRUE(store.has_value());
    EXPECT_EQ(store->getInt("level", 0), 7);
    EXPECT_TRUE(save.integrityHolds(0));
    EXPECT_EQ(save.setAside(0), 0);
}

TEST(KilledSave, AStoreFileOfGarbageFailsTheIntegrityCheck) {
    testsupport::TempFolder tf("killed-save");
    const KilledSave save(tf.path(), "save");
    std::ofstream(save.storeFile()) << std::string(8192, 'z');
    EXPECT_FALSE(save.integrityHolds(0));
}

}  // namespace
