#include "tests/support/ServidorHttps.h"

#include "tests/support/TestFiles.h"

#include <QDir>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace dolvero::test {

namespace {

const QString ScriptHttps = QStringLiteral(R"(import base64, json, os, ssl, sys, threading, time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
pasta, certificado, chave, ip, porta, ca_clientes = sys.argv[1:7]
contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexto.load_cert_chain(certificado, chave)
if ca_clientes:
    contexto.verify_mode = ssl.CERT_REQUIRED
    contexto.load_verify_locations(ca_clientes)
contador = [0]
trava = threading.Lock()
class Tratador(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    def log_message(self, *args):
        pass
    def do_POST(self):
        self.atende()
    do_GET = do_POST
    def atende(self):
        corpo = self.rfile.read(int(self.headers.get('Content-Length') or 0))
        with trava:
            contador[0] += 1
            n = contador[0]
        cliente = self.connection.getpeercert() or {}
        registro = {'metodo': self.command, 'caminho': self.path,
                    'cabecalhos': {k.lower(): v for k, v in self.headers.items()},
                    'corpo': base64.b64encode(corpo).decode(),
                    'certificadoCliente': cliente.get('serialNumber', '')}
        nome = os.path.join(pasta, 'pedido-%05d' % n)
        with open(nome + '.tmp', 'w') as f:
            json.dump(registro, f)
        os.rename(nome + '.tmp', nome + '.json')
        with open(os.path.join(pasta, 'resposta.json')) as f:
            r = json.load(f)
        dados = base64.b64decode(r['corpo'])
        self.close_connection = True
        if r['modo'] == 'fecha':
            return
        if r['modo'] == 'silencio':
            time.sleep(10)
            return
        self.send_response(r['status'])
        self.send_header('Content-Type', 'text/xml; charset=utf-8')
        self.send_header('Content-Length', str(len(dados) + (100 if r['modo'] == 'corta' else 0)))
        self.send_header('Connection', 'close')
        self.end_headers()
        self.wfile.write(dados)
        self.wfile.flush()
class Servidor(ThreadingHTTPServer):
    daemon_threads = True
    def finish_request(self, conexao, cliente):
        try:
            conexao = contexto.wrap_socket(conexao, server_side=True)
        except (ssl.SSLError, OSError):
            conexao.close()
            return
        try:
            self.RequestHandlerClass(conexao, cliente, self)
        finally:
            conexao.close()
s = Servidor((ip, int(porta)), Tratador)
print(s.server_address[1], flush=True)
s.serve_forever()
)");

// The subjectAltName of a certificate for an IP address or a host name.
QString nomeAlternativo(const QString &nome)
{
    return (QHostAddress(nome).isNull() ? QStringLiteral("DNS:") : QStringLiteral("IP:")) + nome;
}

void openssl(const QStringList &argumentos)
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QStringLiteral("openssl"), argumentos);
    if (!processo.waitForFinished(-1) || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        throw std::runtime_error("openssl " + argumentos.join(QLatin1Char(' ')).toStdString() + ": " +
                                 processo.readAll().toStdString());
}

const QStringList ChaveNova{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                            QStringLiteral("-days"), QStringLiteral("2")};

} // namespace

CertificadoTeste CertificadoTeste::cria(const QString &pasta, const QString &nome, const QString &ip)
{
    CertificadoTeste c{QDir(pasta).filePath(nome + QStringLiteral(".pem")), QDir(pasta).filePath(nome + QStringLiteral(".key"))};
    openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ChaveNova +
            QStringList{QStringLiteral("-subj"), QStringLiteral("/CN=") + ip, QStringLiteral("-addext"),
                        QStringLiteral("subjectAltName=") + nomeAlternativo(ip), QStringLiteral("-keyout"), c.chave,
                        QStringLiteral("-out"), c.certificado});
    return c;
}

AutoridadeTeste AutoridadeTeste::cria(const QString &pasta, const QString &nome)
{
    AutoridadeTeste a;
    a.pasta_ = pasta;
    a.certificado = QDir(pasta).filePath(nome + QStringLiteral(".pem"));
    a.chave_ = QDir(pasta).filePath(nome + QStringLiteral(".key"));
    openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ChaveNova +
            QStringList{QStringLiteral("-subj"), QStringLiteral("/CN=") + nome, QStringLiteral("-keyout"), a.chave_,
                        QStringLiteral("-out"), a.certificado});
    return a;
}

CertificadoTeste AutoridadeTeste::emite(const QString &nome, const QString &titular, const QString &alternativo,
                                        const QString &numeroSerie) const
{
    const QDir pasta(pasta_);
    CertificadoTeste c{pasta.filePath(nome + QStringLiteral(".pem")), pasta.filePath(nome + QStringLiteral(".key"))};
    const QString configuracao = pasta.filePath(nome + QStringLiteral(".cnf"));
    writeBytes(configuracao, "[req]\ndistinguished_name = dn\n[dn]\n[ext]\n"
                             "basicConstraints = critical,CA:FALSE\n"
                             "keyUsage = critical,digitalSignature,keyEncipherment\n"
                             "extendedKeyUsage = serverAuth,clientAuth\n" +
                                 (alternativo.isEmpty() ? QByteArray()
                                                        : "subjectAltName = " + nomeAlternativo(alternativo).toUtf8() + '\n'));
    openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-config"), configuracao,
                        QStringLiteral("-extensions"), QStringLiteral("ext")} +
            ChaveNova +
            QStringList{QStringLiteral("-subj"), QStringLiteral("/CN=") + titular, QStringLiteral("-CA"), certificado,
                        QStringLiteral("-CAkey"), chave_, QStringLiteral("-set_serial"), QStringLiteral("0x") + numeroSerie,
                        QStringLiteral("-keyout"), c.chave, QStringLiteral("-out"), c.certificado});
    return c;
}

QString exportaPkcs12(const CertificadoTeste &certificado, const QString &arquivo, const QString &senha,
                      const QString &cadeia, bool legado)
{
    QStringList argumentos{QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"),
                           certificado.certificado, QStringLiteral("-inkey"), certificado.chave,
                           QStringLiteral("-passout"), QStringLiteral("pass:") + senha, QStringLiteral("-out"), arquivo};
    if (!cadeia.isEmpty())
        argumentos << QStringLiteral("-certfile") << cadeia;
    if (legado)
        argumentos << QStringLiteral("-legacy");
    openssl(argumentos);
    return arquivo;
}

ServidorHttps::ServidorHttps(const CertificadoTeste &certificado, const QString &ip, int portaFixa,
                             const QString &caClientes)
    : ip_(ip), trava_(portaFixa)
{
    responde(QByteArray());
    porta = iniciaServidorPython(processo_, ScriptHttps,
                                 {pasta_.path(), certificado.certificado, certificado.chave, ip,
                                  QString::number(portaFixa), caClientes});
}

ServidorHttps::~ServidorHttps()
{
    processo_.kill();
    processo_.waitForFinished();
}

QString ServidorHttps::endereco(const QString &caminho) const
{
    return QStringLiteral("https://%1:%2%3").arg(ip_).arg(porta).arg(caminho);
}

void ServidorHttps::responde(const QByteArray &corpo, int status, Modo modo)
{
    static const char *const Modos[] = {"normal", "corta", "fecha", "silencio"};
    QJsonObject resposta;
    resposta.insert(QStringLiteral("corpo"), QString::fromLatin1(corpo.toBase64()));
    resposta.insert(QStringLiteral("status"), status);
    resposta.insert(QStringLiteral("modo"), QLatin1String(Modos[int(modo)]));
    writeBytes(pasta_.filePath(QStringLiteral("resposta.json")), QJsonDocument(resposta).toJson());
}

std::vector<ServidorHttps::Pedido> ServidorHttps::pedidos() const
{
    std::vector<Pedido> lista;
    const QStringList arquivos = QDir(pasta_.path()).entryList({QStringLiteral("pedido-*.json")}, QDir::Files, QDir::Name);
    for (const QString &arquivo : arquivos) {
        const QJsonObject registro = QJsonDocument::fromJson(readBytes(pasta_.filePath(arquivo))).object();
        Pedido pedido;
        pedido.metodo = registro.value(QStringLiteral("metodo")).toString();
        pedido.caminho = registro.value(QStringLiteral("caminho")).toString();
        const QJsonObject cabecalhos = registro.value(QStringLiteral("cabecalhos")).toObject();
        for (auto it = cabecalhos.begin(); it != cabecalhos.end(); ++it)
            pedido.cabecalhos.insert(it.key(), it.value().toString());
        pedido.corpo = QByteArray::fromBase64(registro.value(QStringLiteral("corpo")).toString().toLatin1());
        pedido.certificadoCliente = registro.value(QStringLiteral("certificadoCliente")).toString();
        lista.push_back(pedido);
    }
    return lista;
}

void ServidorHttps::esquecePedidos()
{
    const QStringList arquivos = QDir(pasta_.path()).entryList({QStringLiteral("pedido-*.json")}, QDir::Files);
    for (const QString &arquivo : arquivos)
        QFile::remove(pasta_.filePath(arquivo));
}

} // namespace dolvero::test
