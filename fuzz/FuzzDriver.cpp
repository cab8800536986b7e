// Stands in for libFuzzer where the compiler has none: replays every corpus file, then feeds
// random variations of them (bytes flipped, inserted, removed, tokens that matter to XML, UTF-8,
// ini files, report designs, templates and SQL, pieces of two inputs joined) until the time or
// the run count is used up. An input that runs longer than the timeout (a hang) ends the run
// with a failure, its bytes written to "timeout-input" in the current folder.
//   fuzz_x [--seconds S] [--runs N] [--seed N] [--timeout S] CORPUS_DIR_OR_FILE...
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

// Entry point of the code under test, with the libFuzzer signature. runOne calls it once per input
// and ignores its return value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::string;

// Pieces that mutate's case 3 inserts whole, so variations reach markup, separators and template
// syntax that random single bytes rarely form. The "\0" entry has a zero first byte, so mutate
// inserts one byte for it rather than none.
const char* const kTokens[] = {"\"",
                               "<",
                               ">",
                               "&",
                               "'",
                               "\r\n",
                               "\n",
                               "\x1f",
                               "\x1e",
                               "\0",
                               "\xc0\xa2",
                               "\xc0\xbc",
                               "\xe0\x80\xa2",
                               "\xf0\x80\x80\xa2",
                               "\xed\xa0\x80",
                               "\xc2\x85",
                               "\xc5\x9f",
                               "\xc4\xb1",
                               "\xe2\x82\xac",
                               "\xff",
                               "|",
                               "~N",
                               "=",
                               "[",
                               "]",
                               ";",
                               "<Kisi ",
                               "<Konaklama",
                               "<?hash ",
                               "?>",
                               "1899-12-30",
                               "2024-02-30",
                               "12:3",
                               "{",
                               "}",
                               "[^",
                               "[+",
                               "[BUGUN+",
                               ">>>>>>>>>>>>>>>",
                               "%1.9999f",
                               "format=\"",
                               "formatKind=\"number\" ",
                               "<Object kind=\"Text\" x=\"0\" y=\"0\" width=\"10\" height=\"10\">",
                               "<Band name=\"B\" kind=\"MasterData\" height=\"20\">",
                               "[frDB.\"AD\"]",
                               "[SUM(<frDB.\"TUTAR\">,MasterData1)]",
                               "<soap:Fault>",
                               "<a><a><a><a>"};

// Copies one corpus input chosen at random and applies one to eight random edits to it. The corpus
// must not be empty, because pick ranges over 0..size-1; main makes sure it is not.
Bytes mutate(const std::vector<Bytes>& corpus, std::mt19937_64& rng) {
    std::uniform_int_distribution<size_t> pick(0, corpus.size() - 1);
    Bytes b = corpus[pick(rng)];
    const int steps = 1 + int(rng() % 8);
    for (int s = 0; s < steps; ++s) {
        // at lies in 0..size, so an insert may land at the very end. Edits that index into b use
        // at % size instead, because size itself is past the last byte.
        const size_t at = b.empty() ? 0 : rng() % (b.size() + 1);
        switch (rng() % 6) {
        case 0:
            if (!b.empty()) b[at % b.size()] = char(rng());
            break;
        case 1:
            b.insert(at, 1, char(rng()));
            break;
        case 2:
            // erase clamps the count to the bytes that remain: with size 10 and at 8, at most two
            // bytes are removed.
            if (!b.empty()) b.erase(at % b.size(), 1 + rng() % 8);
            break;
        case 3: {
            const char* t = kTokens[rng() % (sizeof kTokens / sizeof *kTokens)];
            // The length is worked out by hand so that the NUL token, whose string length would be
            // zero, still inserts one byte.
            b.insert(at, t, t[0] ? std::char_traits<char>::length(t) : 1);
            break;
        }
        case 4: {
            // A slice of another input is spliced into b, from a random start with a random length
            // that stays inside that input. An empty input is skipped, since rng() % 0 would
            // divide by zero.
            const Bytes& other = corpus[pick(rng)];
            if (!other.empty()) {
                const size_t from = rng() % other.size();
                b.insert(at, other, from, 1 + rng() % (other.size() - from));
            }
            break;
        }
        default:
            // Truncates b. With size 10 and at 10 the result is empty, because 10 % 10 is 0.
            if (!b.empty()) b.resize(at % b.size());
        }
    }
    return b;
}

// The input being run, written out when it runs too long.
const Bytes* g_current = nullptr;

// SIGALRM handler: writes out the running input, reports on stderr through write, and leaves
// through _Exit, so no destructors or atexit handlers run while the target is stopped mid-call.
void onTimeout(int) {
    static const char message[] = "fuzz: an input ran longer than the timeout (written to timeout-input)\n";
    if (g_current) {
        if (FILE* f = std::fopen("timeout-input", "wb")) {
            std::fwrite(g_current->data(), 1, g_current->size(), f);
            std::fclose(f);
        }
    }
    (void)!::write(2, message, sizeof message - 1);
    std::_Exit(1);
}

// Arms a one-shot alarm of timeout seconds before the call and cancels it afterwards, so only time
// spent inside the target counts; a timeout of 0 sets no alarm. g_current points at b only during
// the call, so the handler writes out the input that hung.
void runOne(const Bytes& b, unsigned timeout) {
    g_current = &b;
    if (timeout > 0) ::alarm(timeout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.data()), b.size());
    if (timeout > 0) ::alarm(0);
    g_current = nullptr;
}

} // namespace

// Defaults are four seconds, no run limit and no timeout. The seed is random but printed, so a run
// can be repeated with --seed.
int main(int argc, char** argv) {
    double seconds = 4;
    long long runs = -1;
    unsigned long long seed = std::random_device{}();
    unsigned timeout = 0;
    std::vector<Bytes> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (a == "--runs" && i + 1 < argc) {
            runs = std::atoll(argv[++i]);
        } else if (a == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--timeout" && i + 1 < argc) {
            timeout = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else {
            // Any argument that is not an option is a corpus path; a folder is read with all its
            // subfolders.
            const QString path = QString::fromLocal8Bit(argv[i]);
            QStringList files;
            if (QFileInfo(path).isDir()) {
                QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
                while (it.hasNext())
                    files << it.next();
                // Sorted so that the corpus order, and with a fixed seed the whole run, comes out
                // the same on every file system.
                files.sort();
            } else {
                files << path;
            }
            for (const QString& f : files) {
                QFile file(f);
                // Files that cannot be opened are skipped without a message.
                if (file.open(QIODevice::ReadOnly)) {
                    const QByteArray data = file.readAll();
                    corpus.emplace_back(data.constData(), size_t(data.size()));
                }
            }
        }
    }
    // When no input could be read, one empty input stands in, so mutate always has something to
    // pick.
    if (corpus.empty()) corpus.emplace_back();
    std::printf("seed %llu, %zu corpus inputs\n", seed, corpus.size());
    std::fflush(stdout);
    std::signal(SIGALRM, onTimeout);
    // Each corpus input runs once unchanged before any variation is tried.
    for (const Bytes& b : corpus)
        runOne(b, timeout);
    std::mt19937_64 rng(seed);
    QElapsedTimer timer;
    timer.start();
    long long done = 0;
    // When --runs is given it alone decides: --runs 100 makes exactly 100 variations, whatever
    // --seconds says. Without it the loop runs until seconds×1000 ms have passed, which is 4,000
    // ms by default.
    while ((runs < 0 || done < runs) && (runs >= 0 || timer.elapsed() < qint64(seconds * 1000))) {
        const Bytes b = mutate(corpus, rng);
        runOne(b, timeout);
        ++done;
    }
    // Reached only when no input ran past the timeout, since a hang ends the process in onTimeout.
    std::printf("%lld random inputs in %.1f s, no failure\n", done, double(timer.elapsed()) / 1000);
    return 0;
}
