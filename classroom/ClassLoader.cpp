// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/ClassLoader.h"
#include "users/InstallKeys.h"
#include <algorithm>

TClassLoader::TClassLoader(const QString& folder, TClassReadContext context, int threads)
    : FList(ListClassFolder(folder)), FContext(std::move(context)), FReads(FList.Learners.size())
{
    // The keys are read (and the executable's folder found) once here, so
    // that the workers only ever read what is already there.
    ContentKey();
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int wanted = threads > 0 ? threads : std::min(cores, 4);
    const int count = std::min(wanted, Total());
    FRunning = count;
    for (int i = 0; i < count; ++i)
        FThreads.emplace_back([this] { Work(); });
}

TClassLoader::~TClassLoader()
{
    Stop();
    Join();
}

void TClassLoader::Work()
{
    for (;;) {
        const int i = FNext++;
        if (FStop || i >= Total())
            break;
        FReads[size_t(i)] = ReadLearner(FList.Learners[size_t(i)], FContext);
        ++FDone;
    }
    --FRunning;
}

void TClassLoader::Join()
{
    for (std::thread& t : FThreads)
        if (t.joinable())
            t.join();
    FThreads.clear();
}

TClassSeiseki TClassLoader::Take()
{
    Join();
    // A stop leaves the slots of learners never read empty: they are no
    // learners and no problems.
    return AssembleClass(FList, std::move(FReads), FContext);
}
