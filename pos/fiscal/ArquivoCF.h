#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace dolvero::pos::arquivocf {

// The state tax authority's web service for coupon files, over SOAP 1.2 in
// UTF-8 (document style, each operation one message in, one out). Its XML
// namespace is the service's own address. No routine of the program calls it.
//
// Where it is, in section "ARQUIVOCF" of dolvero.ini:
//
//     [ARQUIVOCF]
//     Endereco=https://servico.exemplo.invalid/arquivocf.asmx   ; the service (https only)
//     ArquivoCA=certificados/ca.pem      ; CA certificates (PEM) its certificate must chain to
//
// An empty ArquivoCA trusts the system's CA certificates; a relative path is
// taken beside dolvero.ini.
struct Configuracao
{
    static const QString Secao; // "ARQUIVOCF"

    QString endereco;
    QString arquivoCA;
    // Not in the file: the time allowed to connect, and for the whole call.
    int tempoLimiteConexaoMs = 30000;
    int tempoLimiteMs = 120000;

    // dolvero.ini of the program folder.
    static Configuracao daPasta(const QString &pasta);
};

// The messages, with the service's field names.
struct Enviar
{
    QString NomeArquivo;
    QString ConteudoArquivo;
    bool EnvioNormal = true;
    QString Observacoes;
};
struct EnviarResponse
{
    QString EnviarResult;
};
struct Retificar
{
    QString NomeArquivo;
    QString ConteudoArquivo;
    bool EnvioNormal = true;
    QString Observacoes;
};
struct RetificarResponse
{
    QString RetificarResult;
};
struct Consultar
{
    QString Protocolo;
};
struct ConsultarResponse
{
    QString ConsultarResult;
};

// A call that got no answer of the operation. what() is the whole message;
// motivo() the reason alone (for a SOAP fault, the service's reason text).
class ErroArquivoCF : public std::runtime_error
{
public:
    enum class Tipo {
        Configuracao,    // no address, not https, a CA file missing
        Pedido,          // a text XML cannot carry; nothing was sent
        Transporte,      // no connection, an untrusted server, a cut or late answer, an HTTP error
        FalhaSoap,       // the service answered with a SOAP fault
        RespostaInvalida // an answer that is not the operation's
    };
    ErroArquivoCF(Tipo tipo, const QString &motivo);
    Tipo tipo() const { return tipo_; }
    const QString &motivo() const { return motivo_; }

private:
    Tipo tipo_;
    QString motivo_;
};

// The SOAP 1.2 client. Each call posts one request and reads its answer.
class ArquivoCFSoap12
{
public:
    explicit ArquivoCFSoap12(Configuracao configuracao);

    EnviarResponse Enviar(const arquivocf::Enviar &pedido) const;
    RetificarResponse Retificar(const arquivocf::Retificar &pedido) const;
    ConsultarResponse Consultar(const arquivocf::Consultar &pedido) const;

    // The envelopes the operations post (UTF-8), for the service of that
    // namespace.
    static QByteArray envelope(const QString &namespaceServico, const arquivocf::Enviar &pedido);
    static QByteArray envelope(const QString &namespaceServico, const arquivocf::Retificar &pedido);
    static QByteArray envelope(const QString &namespaceServico, const arquivocf::Consultar &pedido);

    // The action of an operation: the namespace, "/" and the operation's name.
    static QString acao(const QString &namespaceServico, const QString &operacao);

private:
    // Posts the envelope and gives the text of <operacao>Result of the answer.
    QString chama(const QString &operacao, const QByteArray &envelope) const;

    Configuracao configuracao_;
};

} // namespace dolvero::pos::arquivocf
