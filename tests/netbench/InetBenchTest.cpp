// The Internet benchmark against HTTP and HTTPS servers of the test's own on loopback.
#include "bench/inet/InetBenchmark.h"
#include "tests/netbench/HttpTestServer.h"
#include "tests/netbench/NetTestPeers.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <future>

#include <sys/stat.h>

namespace {

namespace bi = qv::bench::inet;
using namespace std::chrono_literals;

bi::InetResult download(const QString& url, std::chrono::milliseconds stall = 5000ms,
                        std::int64_t maxBytes = 0)
{
    bi::InetSettings settings;
    settings.url = url;
    settings.duration = 5000ms;
    settings.stallTimeout = stall;
    settings.maxBytes = maxBytes;
    const std::atomic<bool> stop = false;
    return bi::runInetBenchmark(settings, stop);
}

TEST(InetBenchmark, DownloadsTheWholeBodyAndTimesIt)
{
    const qv::test::HttpTestServer server;
    const bi::InetResult result = download(server.url("/data/5000000"));
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_TRUE(result.wholeBody);
    EXPECT_EQ(result.bytes, 5000000);
    EXPECT_EQ(result.httpStatus, 200);
    ASSERT_TRUE(result.firstByteMs && result.mbps);
    EXPECT_GT(*result.mbps, 0);
}

TEST(InetBenchmark, StopsAtTheSizeLimitWithoutAnError)
{
    const qv::test::HttpTestServer server;
    const bi::InetResult result = download(server.url("/data/1000000000"), 5000ms, 2'000'000);
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_FALSE(result.wholeBody);
    EXPECT_GE(result.bytes, 2'000'000);
    EXPECT_LT(result.bytes, 1'000'000'000);
}

struct Ending {
    const char* name;
    const char* path;
    int redirects;
    const char* error; // empty: none
};

class InetEnds : public testing::TestWithParam<Ending> {};

TEST_P(InetEnds, AsTheServerLeadsIt)
{
    const qv::test::HttpTestServer server;
    const bi::InetResult result = download(server.url(GetParam().path), 500ms);
    EXPECT_EQ(result.error.toStdString(), GetParam().error);
    if (GetParam().redirects >= 0) {
        EXPECT_EQ(result.redirects, GetParam().redirects);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Servers, InetEnds,
    testing::Values(Ending{"FiveRedirectsAreFollowed", "/hop/5", 5, ""},
                    Ending{"ASixthIsNot", "/hop/6", -1, "more than 5 redirects"},
                    Ending{"ARedirectLoop", "/loop", -1, "more than 5 redirects"},
                    Ending{"AServerThatStalls", "/stall", 0, "the server stopped sending"},
                    Ending{"AMissingPage", "/nothing", 0, "the server answered 404 Not Found"}),
    qv::test::RowName());

TEST(InetBenchmark, StopEndsTheDownload)
{
    const qv::test::HttpTestServer server;
    bi::InetSettings settings;
    settings.url = server.url("/data/100000000000");
    settings.duration = 30000ms;
    std::atomic<bool> stop = false;
    auto run = std::async(std::launch::async, [&] { return bi::runInetBenchmark(settings, stop); });
    std::this_thread::sleep_for(300ms);
    stop = true;
    ASSERT_EQ(run.wait_for(10s), std::future_status::ready) << "still running 10 s after Stop";
    EXPECT_TRUE(run.get().stopped);
}

// A server with a certificate of its own making: the run is refused with the TLS error, no figure.
TEST(InetBenchmark, RefusesAServerItCannotVerify)
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        GTEST_SKIP() << "the openssl utility is not installed";
    const QDir folder(qv::test::scratchDirectory());
    const QString key = folder.filePath(QStringLiteral("key.pem"));
    const QString certificate = folder.filePath(QStringLiteral("cert.pem"));
    QProcess make;
    make.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                         QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-subj"),
                         QStringLiteral("/CN=localhost"), QStringLiteral("-days"), QStringLiteral("1"),
                         QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate});
    ASSERT_TRUE(make.waitForFinished(30000) && make.exitCode() == 0);
    const int port = qv::test::closedLoopbackPort();
    QProcess server;
    server.start(openssl, {QStringLiteral("s_server"), QStringLiteral("-quiet"), QStringLiteral("-www"),
                           QStringLiteral("-accept"), QStringLiteral("127.0.0.1:%1").arg(port),
                           QStringLiteral("-cert"), certificate, QStringLiteral("-key"), key});
    ASSERT_TRUE(server.waitForStarted());
    for (int tries = 0; tries < 100 && !qv::test::connectLoopback(port).valid(); ++tries)
        std::this_thread::sleep_for(50ms);
    const bi::InetResult result = download(QStringLiteral("https://127.0.0.1:%1/").arg(port));
    server.kill();
    server.waitForFinished();
    EXPECT_TRUE(result.error.startsWith(QLatin1String("TLS: "))) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(QLatin1String("self signed"), Qt::CaseInsensitive) ||
                result.error.contains(QLatin1String("self-signed"), Qt::CaseInsensitive))
        << result.error.toStdString();
    EXPECT_FALSE(result.mbps);
    EXPECT_FALSE(result.firstByteMs);
}

struct Address {
    const char* name;
    const char* typed;
    const char* kept; // empty: refused
};

class InetAddress : public testing::TestWithParam<Address> {};

TEST_P(InetAddress, IsKeptWithoutWhatIsPrivate)
{
    std::string kept;
    try {
        kept = bi::checkedAddress(QString::fromUtf8(GetParam().typed)).toStdString();
    } catch (const bi::InetBenchError&) {
    }
    EXPECT_EQ(kept, GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, InetAddress,
    testing::Values(Address{"UserPasswordQueryAndFragmentDropped",
                            "https://ann:secret@example.test:8443/f.bin?k=1#x",
                            "https://example.test:8443/f.bin"},
                    Address{"SpacesAround", "  http://[fd00::1]/big  ", "http://[fd00::1]/big"},
                    Address{"AnotherScheme", "ftp://example.test/f", ""}, Address{"NoHost", "http:///f", ""},
                    Address{"NoScheme", "example.test/f", ""}),
    qv::test::RowName());

TEST(InetLastAddress, IsPrivateAndHoldsNoSecret)
{
    const QString folder = qv::test::scratchDirectory();
    EXPECT_EQ(bi::lastAddress(folder), QString());
    bi::rememberAddress(QStringLiteral("https://ann:secret@example.test/f?token=abc"), folder);
    const QString path = QDir(folder).filePath(bi::kLastAddressFileName);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("https://example.test/f\n"));
    EXPECT_EQ(bi::lastAddress(folder), QStringLiteral("https://example.test/f"));
}

} // namespace
