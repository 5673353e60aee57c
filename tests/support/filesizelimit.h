#pragma once

#include <sys/resource.h>

// Makes every write past iBytes into any file of this process fail (EFBIG) while it
// lives, as a full disk would. Unlike read-only permissions this also fails for root,
// so it proves that an interrupted save leaves the previous file whole. SIGXFSZ is
// ignored meanwhile so the process is not ended.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long iBytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return m_bActive; }

private:
    struct rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
    bool m_bActive = false;
};
