/*
 * Lowers the process's soft file-size limit and ignores SIGXFSZ while the object lives, then
 * restores the previous limit and handler on destruction.
 */
#include "tests/support/filesizelimit.h"

#include <csignal>

FileSizeLimit::FileSizeLimit(long iBytes)
{
    if (getrlimit(RLIMIT_FSIZE, &m_previous) != 0)
        return;
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = m_previous;
    limit.rlim_cur = static_cast<rlim_t>(iBytes);
    m_bActive = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (m_bActive)
        setrlimit(RLIMIT_FSIZE, &m_previous);
    if (m_previousHandler != SIG_ERR)
        std::signal(SIGXFSZ, m_previousHandler);
}
