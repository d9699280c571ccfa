#pragma once

#include "common/rede/ClienteHttps.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace dolvero::retaguarda {

// The web services of the NF-e, layout 4.00, as SOAP 1.2 messages: each
// message goes in nfeDadosMsg of its service's namespace, the answer is read
// from nfeResultMsg. Always the homologation environment (tpAmb 2).

inline constexpr const char *NamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

// The addresses of the state's services (configuration).
struct EnderecosNFe
{
    QString autorizacao;       // NFeAutorizacao4
    QString retAutorizacao;    // NFeRetAutorizacao4
    QString statusServico;     // NFeStatusServico4
    QString consultaProtocolo; // NFeConsultaProtocolo4
    QString recepcaoEvento;    // NFeRecepcaoEvento4
    QString consultaCadastro;  // CadConsultaCadastro4

    // Every address the base followed by the service's name
    // ("https://host/ws/" gives "https://host/ws/NFeAutorizacao4").
    static EnderecosNFe naBase(const QString &base);
};

// Where a SOAP message goes. Raises ErroRede when no complete answer came.
class TransporteNFe
{
public:
    virtual ~TransporteNFe() = default;
    // `acao`: the SOAP action of the operation.
    virtual RespostaHttp posta(const QString &endereco, const QByteArray &envelope, const QByteArray &acao) = 0;
};

// HTTPS by libcurl with the signing certificate as the client certificate
// (OpcoesHttps::tls: the certificate and the CA file).
class TransporteHttpsNFe : public TransporteNFe
{
public:
    explicit TransporteHttpsNFe(OpcoesHttps opcoes);
    RespostaHttp posta(const QString &endereco, const QByteArray &envelope, const QByteArray &acao) override;

private:
    OpcoesHttps opcoes_;
};

// The pauses the services make on purpose; tests give one that does not
// wait.
class EsperaNFe
{
public:
    virtual ~EsperaNFe() = default;
    virtual void espera(int milissegundos) = 0;
};

// Waits the time with the window messages processed.
class EsperaComEventos : public EsperaNFe
{
public:
    void espera(int milissegundos) override;
};

// What the services are doing, for the status window.
enum class StatusNFe {
    Ocioso,
    StatusServico,
    Envio,
    RetornoLote,
    Consulta,
    Cancelamento,
    Inutilizacao,
    ConsultaRecibo,
    ConsultaCadastro,
    EnvioEmail,
};

// What every answer has; `xml` is the answer's element (retEnviNFe,
// retConsReciNFe...) as a document of its own, UTF-8.
struct RetornoNFe
{
    QString tpAmb;
    QString verAplic;
    QString cStat;
    QString xMotivo;
    QString cUF;
    QString dhRecbto;
    QByteArray xml;
};

// One note's protocol (protNFe): its key, its result and, when authorised,
// its protocol number.
struct ProtocoloNFe
{
    QString chave;
    QString nProt;
    QString cStat;
    QString xMotivo;
    QString dhRecbto;
    QByteArray xml; // the protNFe element

    // cStat 100 (authorised) or 150 (authorised out of time).
    bool autorizado() const;
};

struct RetornoAutorizacao : RetornoNFe
{
    QString nRec; // the receipt of a batch received (cStat 103)
    QString cMsg;
    QString xMsg;
};

struct RetornoRecibo : RetornoNFe
{
    QString nRec;
    QString cMsg;
    QString xMsg;
    std::vector<ProtocoloNFe> protocolos;

    // cStat 105: the batch is still being processed.
    bool emProcessamento() const { return cStat == QLatin1String("105"); }
};

struct RetornoConsultaProtocolo : RetornoNFe
{
    QString chave;
    std::optional<ProtocoloNFe> protocolo; // the note's authorisation or refusal when it has one

    // cStat 217: the note is not in the tax authority's base.
    bool naoConsta() const { return cStat == QLatin1String("217"); }
};

struct RetornoEvento : RetornoNFe
{
    // The event's own answer (retEvento).
    QString chave;
    QString cStatEvento;
    QString xMotivoEvento;
    QString nProt;
    QString dhRegEvento;
    QByteArray xmlEvento; // the retEvento element

    // cStat 135 or 155 of the event: registered.
    bool registrado() const;
};

struct CadastroContribuinte
{
    QString IE, CNPJ, CPF, UF, cSit, xNome, xFant, xRegApur, xLgr, nro, xCpl, xBairro, cMun, xMun, CEP;
};

struct RetornoCadastro : RetornoNFe
{
    std::vector<CadastroContribuinte> cadastros;
};

class ServicosNFe
{
public:
    ServicosNFe(EnderecosNFe enderecos, TransporteNFe &transporte, EsperaNFe &espera);

    // The waits of a batch's result: before the first question, between two,
    // and how many questions before giving up (the batch then stays without
    // result, to be asked for later).
    int esperaAntesDoResultadoMs = 15000;
    int esperaEntreTentativasMs = 1000;
    int tentativasResultado = 10;

    // What the services are doing and their log lines; may be empty.
    std::function<void(StatusNFe)> aoMudarStatus;
    std::function<void(const QString &)> aoRegistrar;

    // NFeStatusServico4 for the state of IBGE code cUF.
    RetornoNFe status(const QString &cUF);
    // NFeAutorizacao4: the batch of signed notes (NFe elements), asynchronous
    // (indSinc 0); the answer gives the receipt.
    RetornoAutorizacao autoriza(const QString &idLote, const QList<QByteArray> &notasAssinadas);
    // NFeRetAutorizacao4: the result of the batch of that receipt.
    RetornoRecibo consultaRecibo(const QString &recibo);
    // consultaRecibo after the wait before the result, asked again after the
    // wait between attempts while the batch is in processing, at most
    // `tentativasResultado` times.
    RetornoRecibo aguardaResultado(const QString &recibo);
    // NFeConsultaProtocolo4: a note by its key (44 digits).
    RetornoConsultaProtocolo consultaProtocolo(const QString &chave);
    // NFeRecepcaoEvento4: one signed event (evento element) in a batch.
    RetornoEvento enviaEvento(const QString &idLote, const QByteArray &eventoAssinado);
    // CadConsultaCadastro4: the registry of a taxpayer of the state (UF) by
    // CPF (when `cpf`) or CNPJ.
    RetornoCadastro consultaCadastro(const QString &uf, const QString &documento, bool cpf);

    // The messages, for validation and tests.
    static QByteArray montaLote(const QString &idLote, const QList<QByteArray> &notasAssinadas);
    // The cancellation event (110111) of the note, its infEvento of Id
    // "ID110111" + key + "01" unsigned; dhEvento as "yyyy-MM-ddThh:mm:ss+hh:mm".
    static QByteArray montaEventoCancelamento(const QString &cOrgao, const QString &cnpj, const QString &chave,
                                              const QString &dhEvento, const QString &protocolo,
                                              const QString &justificativa);
    static QByteArray montaLoteEvento(const QString &idLote, const QByteArray &eventoAssinado);
    static QByteArray montaConsultaCadastro(const QString &uf, const QString &documento, bool cpf);
    // The note as authorised: nfeProc with the signed NFe and its protNFe.
    static QByteArray procNFe(const QByteArray &notaAssinada, const QByteArray &protNFe);
    // The text escaped for an XML element or attribute.
    static QString escapaXml(const QString &texto);

private:
    QByteArray chama(const QString &endereco, const char *servico, const char *operacao, const QByteArray &mensagem,
                     StatusNFe status);
    void registra(const QString &linha);
    void muda(StatusNFe status);

    EnderecosNFe enderecos_;
    TransporteNFe &transporte_;
    EsperaNFe &espera_;
};

} // namespace dolvero::retaguarda
