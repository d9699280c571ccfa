#pragma once

#include "backoffice/nfe/ServicosNFe.h"
#include "common/rede/CertificadoCliente.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace dolvero {
class Consulta;
class Transacao;
}

namespace dolvero::retaguarda {

class TDatacliente;

// What the NF-e calls need beside the database: the services' addresses,
// the schemas, the certificate by its serial, the transport, the waits and
// the clock. The program's come from doPrograma; tests put their own.
struct RecursosNFe
{
    EnderecosNFe enderecos;
    QString pastaEsquemas;
    std::function<CertificadoCliente(const QString &numeroSerie)> certificado;
    std::function<std::unique_ptr<TransporteNFe>(const CertificadoCliente &certificado)> transporte;
    std::shared_ptr<EsperaNFe> espera;
    std::function<QDateTime()> relogio;

    // Section "NFe" of dolvero.ini: "Servicos" (the address the services'
    // names follow; the homologation services of São Paulo when absent) and
    // "ArquivoCA" (the CA file; the system's when absent); the schemas in
    // the folder `Schemas`, the certificates in the program's store
    // (PastaCertificados), HTTPS by libcurl, the waits with the window
    // messages processed, the computer's clock.
    static RecursosNFe doPrograma(const QString &pastaPrograma);

    // What the NF-e forms use: doPrograma unless a test set another maker.
    static RecursosNFe paraFormularios(const QString &pastaPrograma);
    static std::function<RecursosNFe(const QString &)> &fabrica();
};

// A note recorded as authorised.
struct NotaAutorizadaNFe
{
    qint64 sequencial = 0;
    qint64 numero = 0;
    QString chave; // 44 digits
    QString nome;
    QString email;
    QByteArray procNFe;
};

struct ResultadoEnvioNFe
{
    enum class Situacao {
        Nada,       // nothing to do: no note ticked, nothing pending
        Recusado,   // refused before numbering, nothing given away
        Falhou,     // a call failed; what was numbered waits to be asked about
        Processado, // the answers were recorded
    };
    Situacao situacao = Situacao::Nada;
    QString mensagem;     // for the box
    QStringList resposta; // for the answer page
    QByteArray xmlResposta;
    std::vector<NotaAutorizadaNFe> autorizadas;
};

// The sending of the ticked generated notes as NF-e, with nothing lost:
// - under the lock of PADRAO's row the notes get the next numbers (above
//   ULTIMANFEGERADA and every NF-e row's) and one batch (the highest + 1),
//   are written, signed and validated, and numbers, signed XML, keys, batch
//   and ULTIMANFEGERADA are committed before anything is sent; a note the
//   schemas refuse, or a certificate that cannot sign, stops it all before
//   that commit, nothing given away;
// - every answer is recorded at once in a transaction of its own: the
//   batch's receipt, then each note by key, 'E' with its protocol and its
//   nfeProc in XMLNFE when authorised (cStat 100, 150), or, refused, back to
//   'G' with number 0 and no XML (its number is not given again);
// - a numbered note without result is never sent blind: recupera asks first
//   (its receipt, else its key); an authorised answer is recorded, a note
//   not in the tax authority's base (217) goes again with its stored XML; a
//   batch surely never sent gives its numbers back when none was given
//   since.
class EnvioNFe
{
public:
    EnvioNFe(TDatacliente &dm, RecursosNFe recursos);
    ~EnvioNFe();
    EnvioNFe(const EnvioNFe &) = delete;
    EnvioNFe &operator=(const EnvioNFe &) = delete;

    // The log lines and the status of the calls.
    std::function<void(const QString &)> aoRegistrar;
    std::function<void(StatusNFe)> aoMudarStatus;
    // A test seam: told each step as it is reached ("numeradas",
    // "lote enviado", "recibo gravado", "resultado recebido").
    std::function<void(const QString &passo)> aoPasso;

    // The numbered generated notes without result.
    int pendentes();
    // Asks about the pending notes; Nada when there are none.
    ResultadoEnvioNFe recupera();
    // recupera, then the ticked notes: "Nenhuma nota fiscal foi
    // selecionada!!!" when none is ticked and nothing was pending.
    ResultadoEnvioNFe envia();
    // The service status of the company's state.
    RetornoNFe status();

private:
    struct NotaNumerada;
    struct Pendente;
    void passo(const QString &nome);
    void registra(const QString &linha);
    ServicosNFe &servicos();
    const CertificadoCliente &certificado();
    ResultadoEnvioNFe numera(std::vector<NotaNumerada> &notas, qint64 &lote, qint64 &primeiro, qint64 &ultimo);
    void enviaLote(qint64 lote, const std::vector<NotaNumerada> &notas, qint64 primeiro, qint64 ultimo,
                   ResultadoEnvioNFe &resultado);
    bool registraResultado(const RetornoRecibo &retorno, const std::vector<NotaNumerada> &notas,
                           ResultadoEnvioNFe &resultado);
    void autoriza(const NotaNumerada &nota, const ProtocoloNFe &protocolo, ResultadoEnvioNFe &resultado);
    void recusa(const NotaNumerada &nota, const ProtocoloNFe &protocolo, ResultadoEnvioNFe &resultado);
    void gravaRecibo(qint64 lote, const QString &recibo);
    void devolveNumeros(qint64 lote, qint64 primeiro, qint64 ultimo, ResultadoEnvioNFe &resultado);
    // Runs the statement alone in a transaction of its own, committed.
    void executaSo(Consulta &comando);

    TDatacliente &dm_;
    RecursosNFe recursos_;
    QObject dono_;
    std::unique_ptr<Transacao> transacao_;
    Consulta *travaPadrao_;
    Consulta *maiores_;
    Consulta *marcadas_;
    Consulta *itens_;
    Consulta *numera_;
    Consulta *ultima_;
    Consulta *recibo_;
    Consulta *autoriza_;
    Consulta *recusa_;
    Consulta *pendentes_;
    Consulta *devolve_;
    std::optional<CertificadoCliente> certificado_;
    std::unique_ptr<TransporteNFe> transporte_;
    std::unique_ptr<ServicosNFe> servicos_;
};

// "Apagar Notas Selecionadas": deletes the ticked generated notes without a
// number (their items and stock go with them, by the triggers).
void apagaNotasNFe(TDatacliente &dm);

} // namespace dolvero::retaguarda
