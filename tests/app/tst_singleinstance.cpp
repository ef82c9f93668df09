// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "HandOverMessage.h"
#include "PrivateFolder.h"
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

sockaddr_un addressOf(const QString& path)
{
    const QByteArray bytes = native(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), std::min<size_t>(bytes.size(), sizeof address.sun_path - 1));
    return address;
}

// What a crashed instance leaves behind: a socket file that nobody answers on. With listening,
// someone else's program that took the name first.
int bindSocket(const QString& path, bool listening)
{
    ::unlink(native(path).constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const sockaddr_un address = addressOf(path);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (!listening) {
        ::close(fd);
        return -1;
    }
    ::listen(fd, 16);
    return fd;
}

// A connection that sends nothing.
int connectSilently(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = addressOf(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True once the other end has closed the connection.
bool closedByPeer(int fd)
{
    pollfd p {fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    char byte;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0 || (p.revents & (POLLHUP | POLLERR)) != 0;
}

// ... and its lock file, which nobody holds any more.
void leaveDeadLock(const QString& path)
{
    QFile lock(path);
    if (lock.open(QIODevice::WriteOnly))
        lock.write("4194303\n");
}

// Runs work on a thread of its own while this thread's event loop serves the instance.
template<typename Work> void whileServing(Work work)
{
    std::atomic<bool> done = false;
    std::thread worker([&] {
        work();
        done = true;
    });
    const QDeadlineTimer deadline(60000);
    while (!done && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    worker.join();
}

int highestDescriptor()
{
    int highest = 2;
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System))
        highest = std::max(highest, name.toInt());
    return highest;
}

QList<QByteArray> paths(int count, const QByteArray& prefix = "/n/")
{
    QList<QByteArray> files;
    files.reserve(count);
    for (int i = 0; i < count; ++i)
        files.append(prefix + QByteArray::number(i));
    return files;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void handOver_carriesEveryPathWhole_data();
    void handOver_carriesEveryPathWhole();
    void handOver_whileHeld_arrivesAtRelease();
    void messages_data();
    void messages();
    void tooManyFiles_nothingHandedOver_data();
    void tooManyFiles_nothingHandedOver();
    void socketFolder_onlyTheUsers_data();
    void socketFolder_onlyTheUsers();
    void handOver_onlyBetweenProcessesOfTheUser_data();
    void handOver_onlyBetweenProcessesOfTheUser();
    void listening_outlastsWhatConnects_data();
    void listening_outlastsWhatConnects();
    void settingsFolder_hasOneOwner_data();
    void settingsFolder_hasOneOwner();

private:
    QTemporaryDir mRuntime;
};

void TestSingleInstance::initTestCase()
{
    QVERIFY(mRuntime.isValid());
    QCOMPARE(::chmod(native(mRuntime.path()).constData(), 0700), 0);
}

void TestSingleInstance::init()
{
    qputenv("XDG_RUNTIME_DIR", native(mRuntime.path()));
    qunsetenv("TMPDIR");
}

void TestSingleInstance::handOver_carriesEveryPathWhole_data()
{
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::newRow("one plain path") << QList<QByteArray> {"/notes/2008r1.txt"};
    QTest::newRow("a line feed inside") << QList<QByteArray> {"/notes/one\nname.txt", "/notes/b.txt"};
    QTest::newRow("line feeds at the end") << QList<QByteArray> {"/notes/a.txt\n\n", "/notes/b.txt"};
    QTest::newRow("tab and carriage return") << QList<QByteArray> {"/notes/a\tb\r.txt"};
    QTest::newRow("not UTF-8") << QList<QByteArray> {"/notes/caf\xe9 \xff\xfe.txt"};
    QTest::newRow("no files") << QList<QByteArray> {};
    QTest::newRow("two thousand files") << paths(2000, "/notes/release ");
    QTest::newRow("as many files as allowed") << paths(HandOverMessage::MaxPaths);
}

// A message's files arrive whole, in their order, in one piece.
void TestSingleInstance::handOver_carriesEveryPathWhole()
{
    QFETCH(QList<QByteArray>, files);
    QTemporaryDir config;
    SingleInstance running(config.path(), nullptr);
    QVERIFY(running.TryLock());
    QVERIFY(running.Listen());
    QSignalSpy received(&running, &SingleInstance::filesReceived);

    SingleInstance second(config.path(), nullptr);
    bool handedOver = false;
    whileServing([&] { handedOver = second.HandOver(files); });
    QVERIFY(handedOver);
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.first().first().value<QList<QByteArray>>(), files);
}

// The owner holds what arrives while it sets itself up: the senders are answered at once, and the
// files reach the receiver when it is released, in the order they came.
void TestSingleInstance::handOver_whileHeld_arrivesAtRelease()
{
    QTemporaryDir config;
    SingleInstance running(config.path(), nullptr);
    QVERIFY(running.TryLock());
    QVERIFY(running.Listen());
    running.Hold();
    QSignalSpy received(&running, &SingleInstance::filesReceived);

    const QList<QList<QByteArray>> sent {{"/notes/a.txt"}, {"/notes/b.txt", "/notes/c.html"}};
    for (const QList<QByteArray>& files : sent) {
        SingleInstance other(config.path(), nullptr);
        bool handedOver = false;
        whileServing([&] { handedOver = other.HandOver(files); });
        QVERIFY(handedOver);
    }
    QCoreApplication::processEvents();
    QCOMPARE(received.count(), 0);

    running.Release();
    QCOMPARE(received.count(), 2);
    QCOMPARE(received.at(0).first().value<QList<QByteArray>>(), sent.at(0));
    QCOMPARE(received.at(1).first().value<QList<QByteArray>>(), sent.at(1));
}

void TestSingleInstance::messages_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QList<QByteArray>>("files");
    const QList<QByteArray> two {"/a.txt", "/b.txt"};
    const QByteArray whole = HandOverMessage::Encode(two);
    const QByteArray header = whole.left(4);
    const auto count = [](quint32 n) {
        char bytes[4];
        qToBigEndian(n, bytes);
        return QByteArray(bytes, 4);
    };
    QTest::newRow("whole") << whole << true << true << two;
    QTest::newRow("cut inside a path") << whole.left(whole.size() - 2) << true << false << QList<QByteArray>();
    QTest::newRow("cut inside a length") << whole.left(10) << true << false << QList<QByteArray>();
    QTest::newRow("bytes after the end") << whole + "x" << false << false << QList<QByteArray>();
    QTest::newRow("another program's message") << QByteArray("/a.txt\n\n") << false << false << QList<QByteArray>();
    QTest::newRow("a length beyond any message")
        << header + count(1) + count(0x7fffffff) << false << false << QList<QByteArray>();
    QTest::newRow("empty paths left out")
        << header + count(4) + count(0) + count(6) + "/a.txt" + count(0) + count(6) + "/b.txt" << true << true << two;
    QTest::newRow("millions of empty paths announced")
        << header + count(16000000) + QByteArray(4096, '\0') << false << false << QList<QByteArray>();
    QTest::newRow("one path more than allowed")
        << header + count(HandOverMessage::MaxPaths + 1) << false << false << QList<QByteArray>();
    QTest::newRow("more bytes than allowed")
        << header + count(1) + count(HandOverMessage::MaxBytes) + QByteArray(HandOverMessage::MaxBytes, 'a') << false
        << false << QList<QByteArray>();
    const QList<QByteArray> big {"/" + QByteArray(HandOverMessage::MaxBytes - 17, 'a')};
    QTest::newRow("as many bytes as allowed") << HandOverMessage::Encode(big) << true << true << big;
}

// A message is read the same whole or in pieces, however they fall.
void TestSingleInstance::messages()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, valid);
    QFETCH(bool, complete);
    QFETCH(QList<QByteArray>, files);
    QList<QByteArray> decoded;
    bool isComplete = true;
    QCOMPARE(HandOverMessage::Decode(message, decoded, isComplete), valid);
    QCOMPARE(isComplete, complete);
    QCOMPARE(decoded, files);

    HandOverMessage::Reader reader;
    const qsizetype piece = message.size() > 100000 ? 65521 : 3;
    for (qsizetype at = 0; at < message.size(); at += piece)
        reader.Feed(QByteArrayView(message).sliced(at, std::min(piece, message.size() - at)));
    const auto expected = !valid ? HandOverMessage::Reader::State::Invalid
        : complete               ? HandOverMessage::Reader::State::Complete
                                 : HandOverMessage::Reader::State::NeedMore;
    QCOMPARE(reader.Current(), expected);
    if (complete)
        QCOMPARE(reader.TakeFiles(), files);
}

void TestSingleInstance::tooManyFiles_nothingHandedOver_data()
{
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::addColumn<bool>("fits");
    QTest::newRow("as many paths as allowed") << paths(HandOverMessage::MaxPaths) << true;
    QTest::newRow("one path more") << paths(HandOverMessage::MaxPaths + 1) << false;
    QTest::newRow("more bytes than allowed") << QList<QByteArray> {"/" + QByteArray(HandOverMessage::MaxBytes / 2, 'a'),
        "/" + QByteArray(HandOverMessage::MaxBytes / 2, 'b')}
                                             << false;
    QList<QByteArray> withEmpty = paths(HandOverMessage::MaxPaths);
    withEmpty.append(QByteArray());
    QTest::newRow("empty paths don't count") << withEmpty << true;
}

// The sender finds out itself that the files don't fit, before it sends anything.
void TestSingleInstance::tooManyFiles_nothingHandedOver()
{
    QFETCH(QList<QByteArray>, files);
    QFETCH(bool, fits);
    QCOMPARE(HandOverMessage::Fits(files), fits);
    QTemporaryDir config;
    SingleInstance running(config.path(), nullptr);
    QVERIFY(running.TryLock());
    QVERIFY(running.Listen());
    QSignalSpy received(&running, &SingleInstance::filesReceived);

    SingleInstance second(config.path(), nullptr);
    SingleInstance::Outcome outcome = SingleInstance::Outcome::Owner;
    whileServing([&] { outcome = second.Start(files, 5000); });
    QCOMPARE(outcome, fits ? SingleInstance::Outcome::HandedOver : SingleInstance::Outcome::TooMany);
    QCOMPARE(received.count(), fits ? 1 : 0);
}

void TestSingleInstance::socketFolder_onlyTheUsers_data()
{
    // runtime: what $XDG_RUNTIME_DIR is; temporary: what stands at "quorlin-UID" in the temporary
    // folder before the start; found: which of the two holds the socket, or none.
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("temporary");
    QTest::addColumn<QString>("found");
    QTest::newRow("private runtime folder") << u"private"_qs << u"nothing"_qs << u"runtime"_qs;
    QTest::newRow("runtime folder open to others") << u"mode 755"_qs << u"nothing"_qs << u"temporary"_qs;
    QTest::newRow("runtime folder a link to a private one") << u"link"_qs << u"nothing"_qs << u"temporary"_qs;
    QTest::newRow("runtime folder not set") << u"unset"_qs << u"nothing"_qs << u"temporary"_qs;
    QTest::newRow("runtime folder a relative path") << u"relative"_qs << u"nothing"_qs << u"temporary"_qs;
    QTest::newRow("own private folder from before") << u"unset"_qs << u"private"_qs << u"temporary"_qs;
    QTest::newRow("folder open to others in its place") << u"unset"_qs << u"mode 777"_qs << u"none"_qs;
    QTest::newRow("folder readable by others in its place") << u"unset"_qs << u"mode 750"_qs << u"none"_qs;
    QTest::newRow("link in its place") << u"unset"_qs << u"link"_qs << u"none"_qs;
    QTest::newRow("file in its place") << u"unset"_qs << u"file"_qs << u"none"_qs;
    QTest::newRow("dead socket in its place") << u"unset"_qs << u"socket"_qs << u"none"_qs;
}

// The socket is made only where no one else can reach it; where there is no such place, an
// instance doesn't listen, and a second start says so at once instead of sending its files.
void TestSingleInstance::socketFolder_onlyTheUsers()
{
    QFETCH(QString, runtime);
    QFETCH(QString, temporary);
    QFETCH(QString, found);
    QTemporaryDir base;
    const QDir dir(base.path());
    QVERIFY(dir.mkdir(u"tmp"_qs));
    qputenv("TMPDIR", native(dir.filePath(u"tmp"_qs)));
    const QString runtimeFolder = dir.filePath(u"run"_qs);
    const QString privateFolder = dir.filePath(u"private"_qs);
    QVERIFY(dir.mkdir(u"private"_qs));
    QCOMPARE(::chmod(native(privateFolder).constData(), 0700), 0);
    const QString temporaryFolder = dir.filePath(u"tmp/quorlin-%1"_qs.arg(::getuid()));

    const auto makeFolder = [](const QString& path, mode_t mode) {
        return ::mkdir(native(path).constData(), 0700) == 0 && ::chmod(native(path).constData(), mode) == 0;
    };
    if (runtime == u"unset") {
        qunsetenv("XDG_RUNTIME_DIR");
    } else if (runtime == u"relative") {
        qputenv("XDG_RUNTIME_DIR", "run");
    } else {
        qputenv("XDG_RUNTIME_DIR", native(runtimeFolder));
        if (runtime == u"link")
            QCOMPARE(::symlink(native(privateFolder).constData(), native(runtimeFolder).constData()), 0);
        else
            QVERIFY(makeFolder(runtimeFolder, runtime == u"private" ? 0700 : 0755));
    }
    if (temporary == u"private")
        QVERIFY(makeFolder(temporaryFolder, 0700));
    else if (temporary == u"mode 777")
        QVERIFY(makeFolder(temporaryFolder, 0777));
    else if (temporary == u"mode 750")
        QVERIFY(makeFolder(temporaryFolder, 0750));
    else if (temporary == u"link")
        QCOMPARE(::symlink(native(privateFolder).constData(), native(temporaryFolder).constData()), 0);
    else if (temporary == u"file")
        QVERIFY(QFile(temporaryFolder).open(QIODevice::WriteOnly));
    else if (temporary == u"socket")
        bindSocket(temporaryFolder, false);

    QTemporaryDir config;
    SingleInstance running(config.path(), nullptr);
    QVERIFY(running.TryLock());
    const bool listening = running.Listen();
    const QString socket = running.SocketPath();
    SingleInstance second(config.path(), nullptr);
    SingleInstance::Outcome outcome = SingleInstance::Outcome::Owner;
    whileServing([&] { outcome = second.Start({"/a.txt"}, 5000); });

    if (found == u"none") {
        QVERIFY(!listening);
        QCOMPARE(socket, QString());
        QCOMPARE(outcome, SingleInstance::Outcome::NoPrivateFolder);
        QVERIFY(!second.WhyNot().isEmpty());
        // What was there is left as it was: nothing made inside, no mode changed.
        struct stat info
        { };
        QCOMPARE(::lstat(native(temporaryFolder).constData(), &info), 0);
        if (S_ISDIR(info.st_mode)) {
            QCOMPARE(int(info.st_mode & 0777), temporary == u"mode 777" ? 0777 : 0750);
            QCOMPARE(
                QDir(temporaryFolder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList());
        }
        QCOMPARE(QDir(privateFolder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList());
        return;
    }
    QVERIFY(listening);
    QCOMPARE(outcome, SingleInstance::Outcome::HandedOver);
    const QString folder = found == u"runtime" ? runtimeFolder : temporaryFolder;
    QCOMPARE(QFileInfo(socket).path(), folder);
    QString whyNot;
    QVERIFY2(PrivateFolder::IsPrivate(folder, ::getuid(), whyNot), qPrintable(whyNot));
    if (found == u"temporary" && runtime != u"unset" && runtime != u"relative")
        QVERIFY(!QFileInfo::exists(QDir(runtimeFolder).filePath(QFileInfo(socket).fileName())));
    // To anyone else the folder is another user's, which is as far as a test without a second user
    // can play one.
    QVERIFY(!PrivateFolder::IsPrivate(folder, ::getuid() + 1, whyNot));
    QVERIFY(whyNot.contains(u"another user"_qs));
}

void TestSingleInstance::handOver_onlyBetweenProcessesOfTheUser_data()
{
    // The user each end takes the other end's process for: 0 is the user running the test, 1
    // another one, which makes the test's own process a stranger to that end.
    QTest::addColumn<int>("instanceTrusts");
    QTest::addColumn<int>("senderTrusts");
    QTest::addColumn<bool>("squatter");
    QTest::addColumn<bool>("handedOver");
    QTest::newRow("both of the user") << 0 << 0 << false << true;
    QTest::newRow("sender of another user") << 1 << 0 << false << false;
    QTest::newRow("instance of another user") << 0 << 1 << false << false;
    QTest::newRow("someone listening at the socket first") << 0 << 0 << true << true;
}

// Files go only from a process of the user to a process of the user; a listener that took the
// socket's name before the owner of the settings started is pushed aside.
void TestSingleInstance::handOver_onlyBetweenProcessesOfTheUser()
{
    QFETCH(int, instanceTrusts);
    QFETCH(int, senderTrusts);
    QFETCH(bool, squatter);
    QFETCH(bool, handedOver);
    QTemporaryDir config;
    SingleInstance running(config.path(), nullptr, ::getuid() + instanceTrusts);
    const int taken = squatter ? bindSocket(running.SocketPath(), true) : -1;
    QVERIFY(running.TryLock());
    QVERIFY(running.Listen());
    QSignalSpy received(&running, &SingleInstance::filesReceived);

    SingleInstance second(config.path(), nullptr, ::getuid() + senderTrusts);
    bool sent = true;
    whileServing([&] { sent = second.HandOver({"/secret/notes.txt"}); });
    QCOMPARE(sent, handedOver);
    QCoreApplication::processEvents();
    QCOMPARE(received.count(), handedOver ? 1 : 0);
    if (senderTrusts != 0)
        QVERIFY(second.WhyNot().contains(u"another user"_qs));
    if (taken >= 0) {
        // Nothing ever reached the one that came first.
        QCOMPARE(::accept(taken, nullptr, nullptr), -1);
        ::close(taken);
    }
}

void TestSingleInstance::listening_outlastsWhatConnects_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("connections that send nothing") << u"silent"_qs;
    QTest::newRow("a thousand connections left open") << u"thousand"_qs;
    QTest::newRow("an accept that fails") << u"accept fails"_qs;
    QTest::newRow("a message that never ends") << u"unfinished"_qs;
}

// Whatever connects, the instance goes on listening: a connection that stays silent is dropped
// after a few seconds, more than a few at once are turned away, and an accept that fails (no
// descriptor left) is tried again later instead of ending the listening.
void TestSingleInstance::listening_outlastsWhatConnects()
{
    QFETCH(QString, what);
    QTemporaryDir config;
    SingleInstance running(config.path(), nullptr);
    QVERIFY(running.TryLock());
    QVERIFY(running.Listen());
    QSignalSpy received(&running, &SingleInstance::filesReceived);
    const QString socket = running.SocketPath();

    QList<int> connections;
    if (what == u"silent" || what == u"thousand") {
        rlimit limit {};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        const int count = what == u"silent" ? SingleInstance::MaxConnections + 8
                                            : int(std::min<rlim_t>(1000, limit.rlim_cur - highestDescriptor() - 64));
        for (int i = 0; i < count; ++i) {
            const int fd = connectSilently(socket);
            QVERIFY(fd >= 0);
            connections.append(fd);
            if (i % 64 == 0)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    } else if (what == u"unfinished") {
        const int fd = connectSilently(socket);
        QVERIFY(fd >= 0);
        const QByteArray start = HandOverMessage::Encode({"/a.txt"}).left(9);
        QCOMPARE(::write(fd, start.constData(), size_t(start.size())), ssize_t(start.size()));
        connections.append(fd);
        QCoreApplication::processEvents();
    } else {
        for (int i = 0; i < 3; ++i)
            connections.append(connectSilently(socket));
        // No descriptor is left for the accept: the limit is lowered to what is open, and the
        // gaps below it are filled.
        rlimit limit {};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        const rlimit none {rlim_t(highestDescriptor() + 1), limit.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &none), 0);
        QList<int> fillers;
        for (int fd; (fd = ::dup(0)) >= 0;)
            fillers.append(fd);
        const int error = errno;
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        for (const int fd : std::as_const(fillers))
            ::close(fd);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
        QCOMPARE(error, EMFILE);
    }

    // A start meanwhile still gets its files over, within its usual patience.
    SingleInstance second(config.path(), nullptr);
    SingleInstance::Outcome outcome = SingleInstance::Outcome::Owner;
    whileServing([&] { outcome = second.Start({"/b.txt"}, 10000); });
    QCOMPARE(outcome, SingleInstance::Outcome::HandedOver);
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.first().first().value<QList<QByteArray>>(), QList<QByteArray> {"/b.txt"});

    // And the silent ones are let go.
    for (const int fd : std::as_const(connections))
        QTRY_VERIFY_WITH_TIMEOUT(closedByPeer(fd), SingleInstance::IdleMs * 3);
    for (const int fd : std::as_const(connections))
        ::close(fd);
    QCOMPARE(received.count(), 1);
}

void TestSingleInstance::settingsFolder_hasOneOwner_data()
{
    QTest::addColumn<QString>("left");
    QTest::newRow("held by a running instance that doesn't listen yet") << QStringLiteral("running");
    QTest::newRow("left by a crashed instance") << QStringLiteral("crashed");
    QTest::newRow("free") << QStringLiteral("nothing");
}

// The lock decides, not the socket: an instance that holds the settings folder but isn't
// listening yet is still its owner, and a lock whose process is gone doesn't block anyone.
void TestSingleInstance::settingsFolder_hasOneOwner()
{
    QFETCH(QString, left);
    QTemporaryDir config;
    auto first = std::make_unique<SingleInstance>(config.path(), nullptr);
    if (left == u"running")
        QVERIFY(first->TryLock());
    if (left == u"crashed") {
        leaveDeadLock(first->LockFilePath());
        bindSocket(first->SocketPath(), false);
    }

    SingleInstance second(config.path(), nullptr);
    const bool owned = left == u"running";
    QCOMPARE(second.Start({"/a.txt"}, 300), owned ? SingleInstance::Outcome::NoAnswer : SingleInstance::Outcome::Owner);
    if (!owned)
        return;
    // Once the first one listens it takes the files; once it is gone the next start owns the folder.
    QVERIFY(first->Listen());
    QSignalSpy received(first.get(), &SingleInstance::filesReceived);
    SingleInstance::Outcome outcome = SingleInstance::Outcome::NoAnswer;
    whileServing([&] { outcome = second.Start({"/b.txt"}, 10000); });
    QCOMPARE(received.count(), 1);
    QCOMPARE(outcome, SingleInstance::Outcome::HandedOver);
    first.reset();
    QCOMPARE(second.Start({}, 0), SingleInstance::Outcome::Owner);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
