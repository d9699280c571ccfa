#pragma once

#include "common/rede/TransferenciaFtp.h"
#include "backoffice/atualizacao/ConexoesAbertas.h"
#include "backoffice/atualizacao/VersoesSistema.h"
#include "common/fb/Attachment.h"
#include "common/janelas/EventosEspacados.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace dolvero::retaguarda {

class TDatacliente;
struct ServidoresAtualizacao;

// "Atualização do Sistema" (Ajuda > "Verificar Atualizações"): compares the
// versions installed in the shop's database (VERSOES) with those the maker
// publishes on its version database (ServidoresAtualizacao), downloads the
// newer programs from the maker's file server, applies the missing structure
// scripts with the database shut down, places the new programs on the shop's
// FTP server for the other computers and records the new versions; then the
// program ends, to be started again.
//
// Each run downloads into a folder of its own, and only what it downloaded
// is published. The database comes back online, and the back office
// reconnects, whatever ends the scripts' step. A program's version is
// recorded only once its file was inflated and sent. The form frees itself
// when closed; it cannot be closed while a run goes on.
class TAtualiza : public QDialog
{
    Q_OBJECT

public:
    explicit TAtualiza(TDatacliente &dm, QWidget *parent = nullptr);
    ~TAtualiza() override;

    static const QString TextoPadrao; // "Atualização do Sistema"

    QLabel *Label1;          // "Atualização do Sistema", or what a transfer is doing
    QProgressBar *Animate1;  // moves while a run goes on
    QProgressBar *Gauge1;
    QPlainTextEdit *Memo1;   // the run's log
    QStatusBar *StatusBar1;
    QLabel *Painel1;         // the transfer counts
    QPushButton *BitBtn1;    // "&Conectar": runs the update

    fb::Attachment IBKelmoSystem; // the maker's version database
    fb::Attachment ConnScript;    // the scripts' connection, as SYSDBA

    void BitBtn1Click();

    // The attachments of the shop's database other than this program's
    // (ConexoesAbertas), as SYSDBA with the application password, else the
    // administrator's; -1, after "Falha na conexão com o banco de dados!!!",
    // when neither connects.
    ConexoesAbertas NumeroConexoes();

    bool trabalhando() const { return trabalhando_; }

    void done(int resultado) override;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    class Trabalho;
    class VoltaBanco;

    void Atualiza();
    bool verificaServidor(const ContaFtp &conta, const QString &verificando, const QString &conectado,
                          const QString &falha);
    bool Download(const ContaFtp &remoto, const QString &programa, const QString &versao);
    bool AtualizaBanco(std::int64_t instalado);
    bool Scripts(std::int64_t instalado, const QString &senha);
    bool Publica(const ContaFtp &loja, const VersoesSistema &publicadas);
    void Log(const QString &linha);
    void desconectaKelmo() noexcept;
    void fechaConnScript() noexcept;

    void iniciaTransferencia(const QString &texto, qint64 total);
    void mostraTransferencia(const QString &verbo, qint64 feitos, qint64 total);
    void terminaTransferencia();
    void deixaPassarEventos();

    TDatacliente &dm_;
    bool trabalhando_ = false;
    bool fechaAoTerminar_ = false;
    QString pastaDownloads_; // this run's own
    QStringList baixados_;   // the compressed files this run downloaded
    EventosEspacados ultimosEventos_;
    int linhasLog_ = 0;
};

} // namespace dolvero::retaguarda
