// Stands in for libFuzzer where the compiler has none: replays every corpus file, then feeds
// random variations of them (bytes flipped, inserted, removed, tokens that matter to XML, UTF-8
// and ini files, pieces of two inputs joined) until the time or the run count is used up.
//   fuzz_x [--seconds S] [--runs N] [--seed N] CORPUS_DIR_OR_FILE...
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::string;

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
                               "12:3"};

Bytes mutate(const std::vector<Bytes>& corpus, std::mt19937_64& rng) {
    std::uniform_int_distribution<size_t> pick(0, corpus.size() - 1);
    Bytes b = corpus[pick(rng)];
    const int steps = 1 + int(rng() % 8);
    for (int s = 0; s < steps; ++s) {
        const size_t at = b.empty() ? 0 : rng() % (b.size() + 1);
        switch (rng() % 6) {
        case 0:
            if (!b.empty()) b[at % b.size()] = char(rng());
            break;
        case 1:
            b.insert(at, 1, char(rng()));
            break;
        case 2:
            if (!b.empty()) b.erase(at % b.size(), 1 + rng() % 8);
            break;
        case 3: {
            const char* t = kTokens[rng() % (sizeof kTokens / sizeof *kTokens)];
            b.insert(at, t, t[0] ? std::char_traits<char>::length(t) : 1);
            break;
        }
        case 4: {
            const Bytes& other = corpus[pick(rng)];
            if (!other.empty()) {
                const size_t from = rng() % other.size();
                b.insert(at, other, from, 1 + rng() % (other.size() - from));
            }
            break;
        }
        default:
            if (!b.empty()) b.resize(at % b.size());
        }
    }
    return b;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 4;
    long long runs = -1;
    unsigned long long seed = std::random_device{}();
    std::vector<Bytes> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (a == "--runs" && i + 1 < argc) {
            runs = std::atoll(argv[++i]);
        } else if (a == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            const QString path = QString::fromLocal8Bit(argv[i]);
            QStringList files;
            if (QFileInfo(path).isDir()) {
                QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
                while (it.hasNext())
                    files << it.next();
                files.sort();
            } else {
                files << path;
            }
            for (const QString& f : files) {
                QFile file(f);
                if (file.open(QIODevice::ReadOnly)) {
                    const QByteArray data = file.readAll();
                    corpus.emplace_back(data.constData(), size_t(data.size()));
                }
            }
        }
    }
    if (corpus.empty()) corpus.emplace_back();
    std::printf("seed %llu, %zu corpus inputs\n", seed, corpus.size());
    std::fflush(stdout);
    for (const Bytes& b : corpus)
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.data()), b.size());
    std::mt19937_64 rng(seed);
    QElapsedTimer timer;
    timer.start();
    long long done = 0;
    while ((runs < 0 || done < runs) && (runs >= 0 || timer.elapsed() < qint64(seconds * 1000))) {
        const Bytes b = mutate(corpus, rng);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.data()), b.size());
        ++done;
    }
    std::printf("%lld random inputs in %.1f s, no failure\n", done, double(timer.elapsed()) / 1000);
    return 0;
}
