#include <QLabel>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "help/base/update_query.h"
#include "help/base/update_reply.h"
#include "widgets/kmo_update_dialog.h"
#include "widgets/kmo_update_notification.h"
#include "widgets/kmo_updates.h"
#include "widgets/kmo_url_opener.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/wait_events.h"

namespace {

// A self-signed certificate for 127.0.0.1, valid from 2000 to 2100, and its
// key; trusted by the tests' downloaders only.
const char kServerCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBXDCCAQKgAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAkxMjcuMC4w
LjEwIBcNMDAwMTAxMDAwMDAwWhgPMjEwMDAxMDEwMDAwMDBaMBQxEjAQBgNVBAMM
CTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABM7+8kNVyUFtnkq5
q17HRv5SQ2W+b4Q32BZPBP55igj57H1iK847LLLmXsxbCrlIGay6O8n+XOOwW8Su
n2MI7RWjQzBBMA8GA1UdEwEB/wQFMAMBAf8wDwYDVR0RBAgwBocEfwAAATAdBgNV
HQ4EFgQUCMkzqekqkoKPaK+fwPEDYmNqydMwCgYIKoZIzj0EAwIDSAAwRQIhAKs0
KOiFbkwOC37GPp4t2I2Xj5T94bMgndmyfiqrPyIZAiBfV/5sF1W2Jvkc1tmPSsym
Tg2JwEYowzAujdjkjvMPRA==
-----END CERTIFICATE-----
)";
const char kServerKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg6f7DMALhyns+xHij
asVog5MvTt9Nx9Bkuo15TN46xEqhRANCAATO/vJDVclBbZ5Kuatex0b+UkNlvm+E
N9gWTwT+eYoI+ex9YivOOyyy5l7MWwq5SBmsujvJ/lzjsFvErp9jCO0V
-----END PRIVATE KEY-----
)";

QSslCertificate serverCertificate() { return QSslCertificate(QByteArray(kServerCertificate), QSsl::Pem); }

// An update server on 127.0.0.1 speaking TLS: answers each GET with `body`,
// or holds the answer until answerHeld() while `hold` is set.
class LocalUpdateServer : public QTcpServer {
 public:
  QByteArray body;
  bool hold = false;
  int connections = 0;
  QList<QByteArray> requests;

  LocalUpdateServer() { listen(QHostAddress::LocalHost); }

  QString address() const { return QStringLiteral("https://127.0.0.1:%1").arg(serverPort()); }

  void answerHeld() {
    for (QSslSocket* socket : held_) answer(socket);
    held_.clear();
  }

 protected:
  void incomingConnection(qintptr descriptor) override {
    ++connections;
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    socket->setLocalCertificate(serverCertificate());
    socket->setPrivateKey(QSslKey(QByteArray(kServerKey), QSsl::Ec));
    QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
      QByteArray& buffer = buffers_[socket];
      buffer += socket->readAll();
      if (!buffer.contains("\r\n\r\n")) return;
      requests << buffer.left(buffer.indexOf("\r\n"));
      if (hold)
        held_ << socket;
      else
        answer(socket);
    });
    socket->startServerEncryption();
  }

 private:
  void answer(QSslSocket* socket) {
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
                  "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
  }

  QMap<QSslSocket*, QByteArray> buffers_;
  QList<QSslSocket*> held_;
};

// A downloader that trusts the test server's certificate, and nothing else.
struct TrustingDownloader {
  KMO_updates updates;
  TrustingDownloader() {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({serverCertificate()});
    updates.setTlsConfiguration(tls);
  }
};

class UpdateCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
      qunsetenv(name);
    ASSERT_TRUE(server.isListening());
  }

  // Runs a manual check against the server and returns its dialog once it
  // shows an answer.
  std::unique_ptr<KMO_UpdateDialog> manualCheck(const QByteArray& reply) {
    server.body = reply;
    const QUrl url = buildUpdateQueryUrl(server.address(), {{"d", 1}, {"t", 9}}, true, QStringLiteral("6.1.0.x64"));
    auto dialog = std::make_unique<KMO_UpdateDialog>(&downloader.updates, url, nullptr);
    forwardManualReplies(dialog.get());
    downloader.updates.doDownload(url, KMO_UpdateDialog::requestSlot);
    EXPECT_TRUE(kmo::test::waitFor([&] { return dialog->cancelButton->isHidden(); })) << "no answer";
    return dialog;
  }

  // What the main window does with the manual slot's replies.
  void forwardManualReplies(KMO_UpdateDialog* dialog) {
    QObject::connect(&downloader.updates, &KMO_updates::ev_downloaded, dialog, [dialog](QByteArray body, int slot) {
      if (slot == KMO_UpdateDialog::requestSlot) dialog->downloaded(body);
    });
  }

  LocalUpdateServer server;
  TrustingDownloader downloader;
};

TEST_F(UpdateCheck, UpToDateAndNewVersionDialogs) {
  auto upToDate = manualCheck("UPDATES NO\n");
  EXPECT_EQ(upToDate->windowTitle(), QStringLiteral("Kelmora: up to date"));
  EXPECT_EQ(upToDate->message->text(), QStringLiteral("Your Kelmora is up to date"));
  EXPECT_FALSE(upToDate->okButton->isHidden());
  EXPECT_TRUE(upToDate->downloadButton->isHidden());
  ASSERT_EQ(server.requests.size(), 1);
  EXPECT_TRUE(server.requests.first().startsWith(
      "GET /checkupdates2.php?version=2097297&platform=linux&arch=x64&ver=6.1.0.x64&mode=manual&st=1;0;0;9 HTTP/1.1"))
      << server.requests.first().toStdString();
  EXPECT_FALSE(downloader.updates.busy(KMO_UpdateDialog::requestSlot));

  auto offer = manualCheck("UPDATES YES VERSION 2.1.0 URL https://downloads.example.org/kelmora\n");
  EXPECT_EQ(offer->windowTitle(), QStringLiteral("Kelmora: new version available"));
  EXPECT_EQ(offer->message->text(), QStringLiteral("Kelmora update (<b>2.1.0</b>) available."));
  EXPECT_FALSE(offer->downloadButton->isHidden());
  EXPECT_FALSE(offer->skipButton->isHidden());
  EXPECT_TRUE(offer->okButton->isHidden());
  EXPECT_EQ(offer->downloadPage, QStringLiteral("https://downloads.example.org/kelmora"));
  QTimer::singleShot(0, offer.get(), [&] { emit offer->downloadButton->pressed(); });
  EXPECT_EQ(offer->exec(), KMO_UpdateDialog::OpenPage);

  KMO_UpdateNotification notification(QStringLiteral("2.1.0"), nullptr);
  EXPECT_EQ(notification.windowTitle(), QStringLiteral("Kelmora: new version available"));
  EXPECT_EQ(notification.message->text(), QStringLiteral("Kelmora update (<b>2.1.0</b>) available."));
  EXPECT_EQ(notification.size(), QSize(440, 120));
}

TEST_F(UpdateCheck, ADownloadPageIsOpenedOnlyOverHttps) {
  QList<QUrl> opened;
  kmoUrlOpener() = [&](const QUrl& url) {
    opened << url;
    return true;
  };
  for (const char* reply : {"UPDATES YES URL http://downloads.example.org/kelmora",
                            "UPDATES YES URL file:///usr/bin/xterm", "UPDATES YES URL https://downloads.example.org/k"}) {
    auto dialog = manualCheck(reply);
    open_update_page(dialog->downloadPage);
  }
  kmoUrlOpener() = nullptr;
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened.first(), QUrl(QStringLiteral("https://downloads.example.org/k")));
}

TEST_F(UpdateCheck, EscapeAbortsAndALateReplyChangesNothing) {
  server.hold = true;
  server.body = "UPDATES YES VERSION 9 URL https://downloads.example.org/late\n";
  const QUrl url = buildUpdateQueryUrl(server.address(), {}, true, QStringLiteral("6.1.0.x64"));
  QSignalSpy replies(&downloader.updates, &KMO_updates::ev_downloaded);
  {
    KMO_UpdateDialog waiting(&downloader.updates, url, nullptr);
    forwardManualReplies(&waiting);
    downloader.updates.doDownload(url, KMO_UpdateDialog::requestSlot);
    ASSERT_TRUE(kmo::test::waitFor([&] { return server.requests.size() == 1; }));
    QTimer::singleShot(0, &waiting, [&] { QTest::keyClick(&waiting, Qt::Key_Escape); });
    EXPECT_EQ(waiting.exec(), KMO_UpdateDialog::Cancelled);
    EXPECT_FALSE(downloader.updates.busy(KMO_UpdateDialog::requestSlot)) << "the request was aborted";
    EXPECT_EQ(waiting.message->text(), QStringLiteral("Downloading update data...."));
  }
  ASSERT_EQ(replies.size(), 1);
  EXPECT_TRUE(replies.first().at(0).toByteArray().isEmpty());

  // The next check's dialog waits for its own request only.
  KMO_UpdateDialog next(&downloader.updates, url, nullptr);
  forwardManualReplies(&next);
  server.answerHeld();
  kmo::test::settle(300);
  EXPECT_EQ(replies.size(), 1) << "the late reply reaches nobody";
  EXPECT_FALSE(next.cancelButton->isHidden());
  EXPECT_TRUE(next.downloadPage.isEmpty());

  // Cancel does the same.
  downloader.updates.doDownload(url, KMO_UpdateDialog::requestSlot);
  ASSERT_TRUE(kmo::test::waitFor([&] { return server.requests.size() == 2; }));
  emit next.cancelButton->pressed();
  EXPECT_EQ(next.result(), KMO_UpdateDialog::Cancelled);
  EXPECT_FALSE(downloader.updates.busy(KMO_UpdateDialog::requestSlot));
  EXPECT_EQ(next.message->text(), QStringLiteral("Downloading update data...."));
}

TEST_F(UpdateCheck, OversizedReplyIsIgnored) {
  QByteArray reply = "UPDATES YES VERSION 9 URL https://downloads.example.org/big\n";
  reply += QByteArray(int(update_reply_limit), 'x');
  QSignalSpy replies(&downloader.updates, &KMO_updates::ev_downloaded);
  auto dialog = manualCheck(reply);
  ASSERT_EQ(replies.size(), 1);
  EXPECT_TRUE(replies.first().at(0).toByteArray().isEmpty());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Kelmora: up to date"));
  EXPECT_TRUE(dialog->downloadPage.isEmpty());

  // A reply just within the limit is read.
  auto within = manualCheck(reply.left(int(update_reply_limit)));
  EXPECT_EQ(within->downloadPage, QStringLiteral("https://downloads.example.org/big"));
}

TEST_F(UpdateCheck, UntrustedCertificateGivesAnEmptyReply) {
  KMO_updates system;  // the system's trust only
  server.body = "UPDATES YES URL https://downloads.example.org/x\n";
  QSignalSpy replies(&system, &KMO_updates::ev_downloaded);
  system.doDownload(buildUpdateQueryUrl(server.address(), {}, false, QString()), 0);
  ASSERT_TRUE(kmo::test::waitFor([&] { return replies.size() == 1; }));
  EXPECT_TRUE(replies.first().at(0).toByteArray().isEmpty());
}

TEST_F(UpdateCheck, NoAddressMakesNoConnection) {
  for (const QString& address : {QString(), QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort())}) {
    const QUrl url = buildUpdateQueryUrl(address, {}, true, QString());
    EXPECT_TRUE(url.isEmpty());
    KMO_UpdateDialog dialog(&downloader.updates, url, nullptr);
    EXPECT_EQ(dialog.message->text(), QStringLiteral("No update server address is set."));
    EXPECT_TRUE(dialog.cancelButton->isHidden());
    EXPECT_FALSE(dialog.okButton->isHidden());
    downloader.updates.doDownload(url, 0);
  }
  kmo::test::settle(300);
  EXPECT_EQ(server.connections, 0);
}

// The downloader makes its network manager for its first request, not
// before: nothing asked, or only a refused address, leave it unmade.
TEST_F(UpdateCheck, TheNetworkManagerIsMadeForTheFirstRequest) {
  TrustingDownloader fresh;
  KMO_updates& updates = fresh.updates;
  QSignalSpy replies(&updates, &KMO_updates::ev_downloaded);
  EXPECT_TRUE(updates.findChildren<QNetworkAccessManager*>().isEmpty());
  updates.doDownload(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())), 0);
  EXPECT_TRUE(updates.findChildren<QNetworkAccessManager*>().isEmpty());
  server.body = "UPDATES YES URL https://downloads.example.org/x\n";
  updates.doDownload(buildUpdateQueryUrl(server.address(), {}, false, QString()), 1);
  EXPECT_EQ(updates.findChildren<QNetworkAccessManager*>().size(), 1);
  ASSERT_TRUE(kmo::test::waitFor([&] { return replies.size() == 2; }));
  EXPECT_EQ(replies.last().at(1).toInt(), 1);
  EXPECT_EQ(replies.last().at(0).toByteArray(), server.body);
}

// Each button the answer shows closes the dialog with its own answer.
TEST_F(UpdateCheck, EachAnswerButtonClosesWithItsOwnAnswer) {
  const QByteArray offer = "UPDATES YES VERSION 2.1.0 URL https://downloads.example.org/kelmora\n";
  const struct {
    QByteArray reply;
    QPushButton* KMO_UpdateDialog::*button;
    int answer;
  } cases[] = {{"UPDATES NO\n", &KMO_UpdateDialog::okButton, KMO_UpdateDialog::UpToDate},
               {offer, &KMO_UpdateDialog::downloadButton, KMO_UpdateDialog::OpenPage},
               {offer, &KMO_UpdateDialog::skipButton, KMO_UpdateDialog::Skipped}};
  for (const auto& c : cases) {
    auto dialog = manualCheck(c.reply);
    QPushButton* button = dialog.get()->*c.button;
    ASSERT_FALSE(button->isHidden());
    dialog->show();
    button->click();
    EXPECT_EQ(dialog->result(), c.answer) << qPrintable(button->text());
    EXPECT_FALSE(dialog->isVisible()) << qPrintable(button->text());
  }
}

}  // namespace
