// The system configuration: whatever the file holds, loading never fails badly, and what
// a save writes loads back as the same nine parameters (load -> save -> load -> compare).
#include "config/initsystemconfigxml.h"
#include "fuzz/fuzzcase.h"
#include "tests/support/configfixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t size)
{
    const FuzzCase input(QStringLiteral("data/systemConfig/systemConfig.xml"), pData, size);
    initSystemConfigXml first;
    FuzzCase::require(first.saveSystemConfig(), "the configuration is saved");
    initSystemConfigXml second;
    FuzzCase::require(ConfigFixture::systemParameters(first) == ConfigFixture::systemParameters(second),
                      "a saved configuration loads back unchanged");

    const QString strNumber = second.nextPicNum();
    bool bNumber = false;
    FuzzCase::require(strNumber.size() >= 5 && strNumber.toLongLong(&bNumber) > 0 && bNumber,
                      "the counter gives a positive number of at least five digits");
    return 0;
}
