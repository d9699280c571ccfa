#include "pos/fiscal/TThreadBackup.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/fb/Attachment.h"
#include "common/fb/Services.h"
#include "common/login/ContaFtpLoja.h"
#include "common/login/CredenciaisBanco.h"
#include "common/rede/TransferenciaFtp.h"
#include "pos/offline/ModoOffline.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <chrono>
#include <cstdio>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace dolvero::pos {

const QString TThreadBackup::BackupLocal = QStringLiteral("BDOFFLINE.FBK");
const QString TThreadBackup::Restauracao = QStringLiteral("BDOFFLINE.XDB");

QString TThreadBackup::NomeBackup(int terminal)
{
    return QStringLiteral("BDOFFLINE_%1.FBK").arg(terminal);
}

TThreadBackup::TThreadBackup(QString pastaPrograma, int terminal, QString senhaConexao)
    : pasta_(pastaPrograma.endsWith(QLatin1Char('/')) ? std::move(pastaPrograma) : pastaPrograma + QLatin1Char('/')),
      terminal_(terminal),
      senhaConexao_(std::move(senhaConexao))
{
}

TThreadBackup::~TThreadBackup()
{
    Terminate();
}

TThreadBackup::Estado TThreadBackup::estado() const
{
    const std::lock_guard trava(mutex_);
    return estado_;
}

bool TThreadBackup::Terminated() const
{
    const std::lock_guard trava(mutex_);
    return terminada_;
}

void TThreadBackup::Resume()
{
    const std::lock_guard trava(mutex_);
    if (terminada_ || thread_.joinable())
        return;
    estado_ = Estado::Ciclo;
    thread_ = std::thread([this] { Execute(); });
}

void TThreadBackup::Terminate()
{
    {
        const std::lock_guard trava(mutex_);
        terminada_ = true;
    }
    sinal_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
    const std::lock_guard trava(mutex_);
    estado_ = Estado::Encerrada;
}

void TThreadBackup::Execute()
{
    // Below the window thread: a cycle gives way to the sale.
    ::setpriority(PRIO_PROCESS, ::gettid(), 5);
    std::unique_lock trava(mutex_);
    while (!terminada_) {
        estado_ = Estado::Ciclo;
        trava.unlock();
        Ciclo();
        trava.lock();
        if (terminada_)
            break;
        estado_ = Estado::Pausa;
        sinal_.wait_for(trava, std::chrono::milliseconds(IntervaloMs), [this] { return terminada_; });
    }
    estado_ = Estado::Encerrada;
}

QString TThreadBackup::arquivo(const QString &nome) const
{
    return pasta_ + nome;
}

bool TThreadBackup::Ciclo()
{
    try {
        GeraBackupServidor();
    } catch (...) {
        // The backup of an earlier cycle (or another terminal's) may be there.
    }
    try {
        const ContaFtp conta = contaFtpLoja(DolveroConfig(pasta_));
        const std::vector<EntradaFtp> entradas = listaPastaFtp(conta, QString());
        const QString nome = NomeBackup(terminal_);
        const EntradaFtp *alvo = nullptr;
        for (const EntradaFtp &entrada : entradas) {
            if (entrada.nome == nome)
                alvo = &entrada;
        }
        if (!alvo) {
            // The one modified last; of two of the same time, the first listed.
            QDateTime ultima = QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
            for (const EntradaFtp &entrada : entradas) {
                if (entrada.arquivo && QFileInfo(entrada.nome).suffix().toUpper() == QLatin1String("FBK")
                    && entrada.modificacao.isValid() && entrada.modificacao > ultima) {
                    ultima = entrada.modificacao;
                    alvo = &entrada;
                }
            }
        }
        if (!alvo)
            return false;
        const QString local = arquivo(BackupLocal);
        if (QFile::exists(local) && !QFile::remove(local))
            return false;
        // Only a whole file is written (the size the listing gave, when it
        // gave one); a fetch that failed leaves no backup to restore.
        baixaArquivoFtp(conta, alvo->nome, local, {}, alvo->tamanho);
    } catch (...) {
        return false;
    }
    return RestauraBackupLocal();
}

void TThreadBackup::GeraBackupServidor()
{
    const DolveroConfig config = DolveroConfig(pasta_).snapshot();
    const QString nome = NomeBackup(terminal_);
    try {
        const ContaFtp conta = contaFtpLoja(config);
        for (const EntradaFtp &entrada : listaPastaFtp(conta, QString())) {
            if (entrada.nome == nome)
                apagaArquivoFtp(conta, entrada.nome);
        }
    } catch (...) {
        // The backup below replaces it anyway when the server can.
    }

    const ConnectionSettings conexao = config.connectionSettings();
    fb::ConnectParams servidor;
    servidor.server = conexao.isLocal() ? QString() : conexao.serverName();
    servidor.user = UsuarioAdministrador;
    servidor.password = senhaConexao_;
    QString pastaBackup = config.caminhoFTP();
    if (!pastaBackup.endsWith(QLatin1Char('/')) && !pastaBackup.endsWith(QLatin1Char('\\')))
        pastaBackup += QLatin1Char('/');
    fb::Services servico(servidor);
    servico.backup(config.readString(QStringLiteral("Caminho"), QString()), pastaBackup + nome);
}

bool TThreadBackup::RestauraBackupLocal()
{
    const QString restauracao = arquivo(Restauracao);
    // What an interrupted restore left goes first.
    if (QFile::exists(restauracao) && !QFile::remove(restauracao))
        return false;
    fb::ConnectParams local;
    local.user = UsuarioAdministrador;
    try {
        local.password = DolveroConfig(pasta_).readString(ChaveSenhaAdministrador, SenhaAdministradorPadrao);
        {
            fb::Services servico(local);
            servico.restore(arquivo(BackupLocal), restauracao, false);
        }
        local.path = restauracao;
        fb::Attachment::connect(local).disconnect();
    } catch (...) {
        QFile::remove(restauracao);
        return false;
    }
    // rename() puts the new copy in the old one's place at once: there is
    // always a whole BDOFFLINE.FDB.
    if (std::rename(QFile::encodeName(restauracao).constData(), QFile::encodeName(arquivo(BDOffline)).constData()) != 0) {
        QFile::remove(restauracao);
        return false;
    }
    return true;
}

} // namespace dolvero::pos
