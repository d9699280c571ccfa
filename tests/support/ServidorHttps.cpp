/*
 * Runs an HTTPS server as a separate Python process and makes test certificates with the openssl
 * command. The object and the process share a folder: the C++ side writes resposta.json or
 * tabela.json, which the script opens anew for a request, and the script leaves one numbered
 * pedido file per request for pedidos() to read back. While tabela.json exists, requests go to
 * simulated NF-e services; without it the fixed answer and its rules apply. Answers can thus be
 * changed while the server runs.
 */
#include "tests/support/ServidorHttps.h"

#include "tests/support/TestFiles.h"

#include <QDir>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace dolvero::test {

namespace {

const QString ScriptHttps = QStringLiteral(R"PY(import base64, json, os, ssl, sys, threading, time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
pasta, certificado, chave, ip, porta, ca_clientes = sys.argv[1:7]
contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexto.load_cert_chain(certificado, chave)
if ca_clientes:
    contexto.verify_mode = ssl.CERT_REQUIRED
    contexto.load_verify_locations(ca_clientes)
contador = [0]
trava = threading.Lock()
class Sefaz:
    # The NF-e web services of a test: each note's fate by its key in the
    # table, what was received kept for the later questions.
    NS = 'http://www.portalfiscal.inf.br/nfe'
    def __init__(self):
        self.recibos = {}
        self.notas = {}
        self.eventos = {}
        self.numero = 0
    def resposta(self, servico, interno, modo='normal'):
        corpo = ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://www.w3.org/2003/05/soap-envelope">'
                 '<soap:Body><nfeResultMsg xmlns="http://www.portalfiscal.inf.br/nfe/wsdl/%s">%s</nfeResultMsg>'
                 '</soap:Body></soap:Envelope>') % (servico, interno)
        return {'corpo': base64.b64encode(corpo.encode()).decode(), 'status': 200, 'modo': modo}
    def proximo(self):
        self.numero += 1
        return self.numero
    def cabeca(self, cstat, motivo):
        return ('<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>%s</cStat><xMotivo>%s</xMotivo>'
                '<cUF>35</cUF><dhRecbto>2026-12-31T10:00:00-03:00</dhRecbto>') % (cstat, motivo)
    def protocolo(self, chave):
        n = self.notas[chave]
        if n['situacao'] == 'recusada':
            return ('<protNFe versao="4.00"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>%s</chNFe>'
                    '<dhRecbto>2026-12-31T10:00:00-03:00</dhRecbto><cStat>778</cStat>'
                    '<xMotivo>Rejeicao: Informado NCM inexistente</xMotivo></infProt></protNFe>') % chave
        return ('<protNFe versao="4.00"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>%s</chNFe>'
                '<dhRecbto>2026-12-31T10:00:00-03:00</dhRecbto><nProt>%s</nProt><digVal>%s</digVal><cStat>100</cStat>'
                '<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>') % (chave, n['nProt'], n['digVal'])
    def atende(self, caminho, corpo, tabela):
        import re
        texto = corpo.decode('utf-8', 'replace')
        servico = caminho.rstrip('/').split('/')[-1]
        situacoes = tabela.get('chaves', {})
        padrao = tabela.get('padrao', 'autorizada')
        if tabela.get('fora'):
            return {'corpo': '', 'status': 200, 'modo': 'fecha'}
        if servico == 'NFeStatusServico4':
            return self.resposta(servico, '<retConsStatServ xmlns="%s" versao="4.00">%s</retConsStatServ>'
                                 % (self.NS, self.cabeca('107', 'Servico em Operacao')))
        if servico == 'NFeAutorizacao4':
            notas = re.findall(r'<NFe[ >].*?</NFe>', texto, re.S)
            chaves = [re.search(r'Id="NFe(\d{44})"', n).group(1) for n in notas]
            fates = [situacoes.get(c, padrao) for c in chaves]
            if 'fora' in fates:
                return {'corpo': '', 'status': 200, 'modo': 'fecha'}
            novas = [c for c in chaves if c not in self.notas]
            if len(novas) < len(chaves):
                return self.resposta(servico, '<retEnviNFe xmlns="%s" versao="4.00">%s</retEnviNFe>'
                                     % (self.NS, self.cabeca('204', 'Rejeicao: Duplicidade de NF-e')))
            recibo = '35%013d' % self.proximo()
            for nota, chave, fate in zip(notas, chaves, fates):
                digest = re.search(r'<DigestValue>([^<]*)</DigestValue>', nota)
                self.notas[chave] = {'situacao': fate, 'nProt': '135%012d' % self.proximo(),
                                     'digVal': digest.group(1) if digest else ''}
            self.recibos[recibo] = chaves
            if 'semResposta' in fates:
                return {'corpo': '', 'status': 200, 'modo': 'fecha'}
            return self.resposta(servico, '<retEnviNFe xmlns="%s" versao="4.00">%s<infRec><nRec>%s</nRec>'
                                 '<tMed>1</tMed></infRec></retEnviNFe>'
                                 % (self.NS, self.cabeca('103', 'Lote recebido com sucesso'), recibo))
        if servico == 'NFeRetAutorizacao4':
            recibo = re.search(r'<nRec>([^<]*)</nRec>', texto).group(1)
            chaves = self.recibos.get(recibo)
            if chaves is None:
                return self.resposta(servico, '<retConsReciNFe xmlns="%s" versao="4.00">%s<nRec>%s</nRec></retConsReciNFe>'
                                     % (self.NS, self.cabeca('106', 'Lote nao localizado'), recibo))
            if any(situacoes.get(c, self.notas[c]['situacao']) == 'processando' for c in chaves):
                return self.resposta(servico, '<retConsReciNFe xmlns="%s" versao="4.00">%s<nRec>%s</nRec></retConsReciNFe>'
                                     % (self.NS, self.cabeca('105', 'Lote em processamento'), recibo))
            return self.resposta(servico, '<retConsReciNFe xmlns="%s" versao="4.00">%s<nRec>%s</nRec>%s</retConsReciNFe>'
                                 % (self.NS, self.cabeca('104', 'Lote processado'), recibo,
                                    ''.join(self.protocolo(c) for c in chaves)))
        if servico == 'NFeConsultaProtocolo4':
            chave = re.search(r'<chNFe>([^<]*)</chNFe>', texto).group(1)
            n = self.notas.get(chave)
            if n is None:
                return self.resposta(servico, '<retConsSitNFe xmlns="%s" versao="4.00">%s<chNFe>%s</chNFe></retConsSitNFe>'
                                     % (self.NS, self.cabeca('217', 'Rejeicao: NF-e nao consta na base de dados da SEFAZ'), chave))
            if situacoes.get(chave, n['situacao']) == 'processando':
                return self.resposta(servico, '<retConsSitNFe xmlns="%s" versao="4.00">%s<chNFe>%s</chNFe></retConsSitNFe>'
                                     % (self.NS, self.cabeca('105', 'Lote em processamento'), chave))
            if n['situacao'] == 'recusada':
                return self.resposta(servico, '<retConsSitNFe xmlns="%s" versao="4.00">%s<chNFe>%s</chNFe></retConsSitNFe>'
                                     % (self.NS, self.cabeca('778', 'Rejeicao: Informado NCM inexistente'), chave))
            cstat, motivo = ('101', 'Cancelamento de NF-e homologado') if chave in self.eventos else ('100', 'Autorizado o uso da NF-e')
            return self.resposta(servico, '<retConsSitNFe xmlns="%s" versao="4.00">%s<chNFe>%s</chNFe>%s</retConsSitNFe>'
                                 % (self.NS, self.cabeca(cstat, motivo), chave, self.protocolo(chave)))
        if servico == 'NFeRecepcaoEvento4':
            chave = re.search(r'<chNFe>([^<]*)</chNFe>', texto).group(1)
            aceito = situacoes.get(chave, padrao) != 'cancelamentoRecusado' and chave in self.notas
            if aceito:
                self.eventos[chave] = '135%012d' % self.proximo()
                info = ('<cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>%s</chNFe>'
                        '<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>'
                        '<dhRegEvento>2026-12-31T11:00:00-03:00</dhRegEvento><nProt>%s</nProt>') % (chave, self.eventos[chave])
            else:
                info = ('<cStat>218</cStat><xMotivo>Rejeicao: NF-e ja esta cancelada na base de dados da SEFAZ</xMotivo>'
                        '<chNFe>%s</chNFe><dhRegEvento>2026-12-31T11:00:00-03:00</dhRegEvento>') % chave
            return self.resposta(servico, '<retEnvEvento xmlns="%s" versao="1.00"><idLote>1</idLote><tpAmb>2</tpAmb>'
                                 '<verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>128</cStat>'
                                 '<xMotivo>Lote de Evento Processado</xMotivo><retEvento versao="1.00"><infEvento>'
                                 '<tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao>%s'
                                 '</infEvento></retEvento></retEnvEvento>' % (self.NS, info))
        if servico == 'CadConsultaCadastro4':
            uf = re.search(r'<UF>([^<]*)</UF>', texto).group(1)
            doc = re.search(r'<(CNPJ|CPF)>([^<]*)</(?:CNPJ|CPF)>', texto)
            return self.resposta(servico, '<retConsCad xmlns="%s" versao="2.00"><infCons><verAplic>SP-CCC</verAplic>'
                                 '<cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>%s</UF>'
                                 '<%s>%s</%s><dhCons>2026-12-31T10:00:00-03:00</dhCons><cUF>35</cUF><infCad>'
                                 '<IE>110042490114</IE><%s>%s</%s><UF>%s</UF><cSit>1</cSit><indCredNFe>1</indCredNFe>'
                                 '<indCredCTe>4</indCredCTe><xNome>CONTRIBUINTE DE TESTE LTDA</xNome>'
                                 '<xFant>FANTASIA DE TESTE</xFant><xRegApur>NORMAL - REGIME PERIODICO DE APURACAO</xRegApur>'
                                 '<ender><xLgr>RUA DAS FLORES</xLgr><nro>100</nro><xCpl>SALA 2</xCpl><xBairro>CENTRO</xBairro>'
                                 '<cMun>3550308</cMun><xMun>SAO PAULO</xMun><CEP>1001000</CEP></ender></infCad>'
                                 '</infCons></retConsCad>'
                                 % (self.NS, uf, doc.group(1), doc.group(2), doc.group(1),
                                    doc.group(1), doc.group(2), doc.group(1), uf))
        return {'corpo': '', 'status': 404, 'modo': 'normal'}
nfe = Sefaz()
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
        tabela = os.path.join(pasta, 'tabela.json')
        if os.path.exists(tabela):
            with open(tabela) as f, trava:
                r = nfe.atende(self.path, corpo, json.load(f))
        else:
            with open(os.path.join(pasta, 'resposta.json')) as f:
                r = json.load(f)
            for regra in r.get('regras', []):
                if base64.b64decode(regra['trecho']) in corpo:
                    r = regra
                    break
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
)PY");

// The subjectAltName of a certificate for an IP address or a host name.
QString nomeAlternativo(const QString &nome)
{
    // TLS clients match addresses against IP entries and names against DNS ones, so the prefix has
    // to fit: localhost gives DNS:localhost, a dotted IPv4 address an IP entry.
    return (QHostAddress(nome).isNull() ? QStringLiteral("DNS:") : QStringLiteral("IP:")) + nome;
}

// Runs openssl to its end and throws when it fails, with its output; the merged channels bring in
// the errors it writes to stderr.
void openssl(const QStringList &argumentos)
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QStringLiteral("openssl"), argumentos);
    // There is no time limit, and waitForFinished() is also false when openssl cannot be started.
    // The exit status is checked before the code, which means nothing after a crash.
    if (!processo.waitForFinished(-1) || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        throw std::runtime_error("openssl " + argumentos.join(QLatin1Char(' ')).toStdString() + ": " +
                                 processo.readAll().toStdString());
}

// Options for a new P-256 key and two days of validity. With -nodes the key file is not encrypted,
// so nothing that loads it stops to ask for a passphrase.
const QStringList ChaveNova{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                            QStringLiteral("-days"), QStringLiteral("2")};

} // namespace

// Makes a self-signed certificate, so a client that verifies the server has to be given this same
// certificate to trust. Despite its name, ip may also be a host name; it goes in subjectAltName
// too, as current clients check that rather than CN.
CertificadoTeste CertificadoTeste::cria(const QString &pasta, const QString &nome, const QString &ip)
{
    CertificadoTeste c{QDir(pasta).filePath(nome + QStringLiteral(".pem")), QDir(pasta).filePath(nome + QStringLiteral(".key"))};
    openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ChaveNova +
            QStringList{QStringLiteral("-subj"), QStringLiteral("/CN=") + ip, QStringLiteral("-addext"),
                        QStringLiteral("subjectAltName=") + nomeAlternativo(ip), QStringLiteral("-keyout"), c.chave,
                        QStringLiteral("-out"), c.certificado});
    return c;
}

// Makes the self-signed root that emite() signs with. The object keeps paths and not contents, so
// the files must stay in place for as long as certificates are issued.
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

// Issues a certificate signed by this authority, with a new key of its own. alternativo, the
// server's address or name, may be empty for a client's certificate. The files are named after
// nome, so a repeated nome writes over the earlier ones.
CertificadoTeste AutoridadeTeste::emite(const QString &nome, const QString &titular, const QString &alternativo,
                                        const QString &numeroSerie, bool rsa) const
{
    const QDir pasta(pasta_);
    CertificadoTeste c{pasta.filePath(nome + QStringLiteral(".pem")), pasta.filePath(nome + QStringLiteral(".key"))};
    const QString configuracao = pasta.filePath(nome + QStringLiteral(".cnf"));
    // req wants a distinguished_name section, which can stay empty since -subj gives the subject.
    // The ext section comes last, so the optional subjectAltName line appended here falls in it.
    // Listing both serverAuth and clientAuth lets a certificate serve at either end of a
    // connection.
    writeBytes(configuracao, "[req]\ndistinguished_name = dn\n[dn]\n[ext]\n"
                             "basicConstraints = critical,CA:FALSE\n"
                             "keyUsage = critical,digitalSignature,keyEncipherment\n"
                             "extendedKeyUsage = serverAuth,clientAuth\n" +
                                 (alternativo.isEmpty() ? QByteArray()
                                                        : "subjectAltName = " + nomeAlternativo(alternativo).toUtf8() + '\n'));
    // With -CA and -CAkey, req -x509 signs with the authority's key rather than the new one.
    // numeroSerie is hexadecimal without a prefix: "1A" becomes 0x1A, serial 26, and the server
    // records it as 1A for a client that presents the certificate. A slash in titular would begin
    // another field of the subject unless escaped.
    openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-config"), configuracao,
                        QStringLiteral("-extensions"), QStringLiteral("ext")} +
            (rsa ? QStringList{QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                               QStringLiteral("-days"), QStringLiteral("2")}
                 : ChaveNova) +
            QStringList{QStringLiteral("-subj"), QStringLiteral("/CN=") + titular, QStringLiteral("-CA"), certificado,
                        QStringLiteral("-CAkey"), chave_, QStringLiteral("-set_serial"), QStringLiteral("0x") + numeroSerie,
                        QStringLiteral("-keyout"), c.chave, QStringLiteral("-out"), c.certificado});
    return c;
}

// Packs the certificate and its key into one password-protected file and returns arquivo, so the
// call can stand where the path is needed. cadeia names a file of further certificates to include,
// such as the authority's.
QString exportaPkcs12(const CertificadoTeste &certificado, const QString &arquivo, const QString &senha,
                      const QString &cadeia, bool legado)
{
    QStringList argumentos{QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"),
                           certificado.certificado, QStringLiteral("-inkey"), certificado.chave,
                           QStringLiteral("-passout"), QStringLiteral("pass:") + senha, QStringLiteral("-out"), arquivo};
    if (!cadeia.isEmpty())
        argumentos << QStringLiteral("-certfile") << cadeia;
    // Selects the older PKCS#12 encryption algorithms, for which openssl must have its legacy
    // provider available.
    if (legado)
        argumentos << QStringLiteral("-legacy");
    openssl(argumentos);
    return arquivo;
}

// A portaFixa of 0 leaves the choice of port to the system. caClientes, when given, makes the
// handshake demand a client certificate issued by an authority in that file.
ServidorHttps::ServidorHttps(const CertificadoTeste &certificado, const QString &ip, int portaFixa,
                             const QString &caClientes)
    : ip_(ip), trava_(portaFixa)
{
    // Without a table the script opens resposta.json unconditionally, so an answer, here with an
    // empty body, has to exist before the first request can arrive.
    responde(QByteArray());
    // The order must match the sys.argv[1:7] unpacking in the script, and caClientes keeps its
    // place even when empty because six values are expected.
    porta = iniciaServidorPython(processo_, ScriptHttps,
                                 {pasta_.path(), certificado.certificado, certificado.chave, ip,
                                  QString::number(portaFixa), caClientes});
}

ServidorHttps::~ServidorHttps()
{
    // kill() merely sends the signal; the wait lets the process end before the members are
    // destroyed.
    processo_.kill();
    processo_.waitForFinished();
}

QString ServidorHttps::endereco(const QString &caminho) const
{
    // caminho follows the port directly, so it must begin with a slash. It is filled in last so
    // that a percent escape in it, such as %20, is not taken for a place marker.
    return QStringLiteral("https://%1:%2%3").arg(ip_).arg(porta).arg(caminho);
}

// Switches the server to the simulated NF-e services. A note's fate is looked up by its key, with
// padrao for the others, and stored when the note is sent. A stored "processando" lasts until a
// later table names that key with another fate; changing padrao alone does not release it. A
// refusal counts if it was in force at sending. foraDoAr closes the connection unanswered,
// whatever the service.
void ServidorHttps::simulaNFe(const QMap<QString, SituacaoNFe> &situacoes, SituacaoNFe padrao, bool foraDoAr)
{
    // Indexed by the enum's value, so the order must follow SituacaoNFe, and the words must be
    // those the script compares. "semResposta" stores the note and then closes the connection: a
    // query finds it authorized and sending it again yields 204. "fora" closes before storing, so
    // a query yields 217. "cancelamentoRecusado" authorizes the note but answers its cancellation
    // with 218.
    static const char *const Situacoes[] = {"autorizada", "recusada", "processando", "semResposta", "fora",
                                            "cancelamentoRecusado"};
    QJsonObject chaves;
    for (auto it = situacoes.begin(); it != situacoes.end(); ++it)
        chaves.insert(it.key(), QLatin1String(Situacoes[int(it.value())]));
    QJsonObject tabela;
    tabela.insert(QStringLiteral("chaves"), chaves);
    tabela.insert(QStringLiteral("padrao"), QLatin1String(Situacoes[int(padrao)]));
    tabela.insert(QStringLiteral("fora"), foraDoAr);
    const QString arquivo = pasta_.filePath(QStringLiteral("tabela.json"));
    // Written under another name and then moved into place, so the server does not read a
    // half-written table. QFile::rename() refuses to replace an existing file, hence the remove().
    writeBytes(arquivo + QStringLiteral(".tmp"), QJsonDocument(tabela).toJson());
    QFile::remove(arquivo);
    QFile::rename(arquivo + QStringLiteral(".tmp"), arquivo);
}

// Counts by reading the request files again, so esquecePedidos() starts the count afresh. The
// slash before servico makes it match the whole last segment of the path, while the key may stand
// anywhere in the body.
int ServidorHttps::pedidosComChave(const QString &servico, const QString &chave) const
{
    int quantos = 0;
    for (const Pedido &pedido : pedidos())
        if (pedido.caminho.endsWith(QLatin1Char('/') + servico) && pedido.corpo.contains(chave.toUtf8()))
            ++quantos;
    return quantos;
}

// Sets one answer for all requests and ends an NF-e simulation. The notes the script already holds
// are kept, so a later simulaNFe() still knows them.
void ServidorHttps::responde(const QByteArray &corpo, int status, Modo modo)
{
    // In the order of Modo. "corta" announces 100 bytes more than it sends, so a 20-byte body
    // comes with Content-Length 120 and the client sees it cut short. "fecha" closes with no
    // answer; "silencio" holds the connection for ten seconds and then closes it, also unanswered.
    static const char *const Modos[] = {"normal", "corta", "fecha", "silencio"};
    QJsonObject resposta;
    resposta.insert(QStringLiteral("corpo"), QString::fromLatin1(corpo.toBase64()));
    resposta.insert(QStringLiteral("status"), status);
    resposta.insert(QStringLiteral("modo"), QLatin1String(Modos[int(modo)]));
    writeBytes(pasta_.filePath(QStringLiteral("resposta.json")), QJsonDocument(resposta).toJson());
    // The table wins while it exists, so it goes after the new answer is in place; the other way
    // round, a request in between would get the previous answer.
    QFile::remove(pasta_.filePath(QStringLiteral("tabela.json")));
}

// Chooses the answer by what the request contains: the script tries the pairs in order and the
// first whose trecho occurs in the body wins, with corpo for the rest. Given pairs for "alfa" and
// "beta", a body holding both gets the answer of "alfa".
void ServidorHttps::respondeConforme(const std::vector<std::pair<QByteArray, QByteArray>> &porTrecho,
                                     const QByteArray &corpo)
{
    // A rule has to be a complete answer, because the script puts the matching one in the place of
    // the whole object and then reads corpo, status and modo from it.
    const auto resposta = [](const QByteArray &dados) {
        QJsonObject r;
        r.insert(QStringLiteral("corpo"), QString::fromLatin1(dados.toBase64()));
        r.insert(QStringLiteral("status"), 200);
        r.insert(QStringLiteral("modo"), QStringLiteral("normal"));
        return r;
    };
    QJsonArray regras;
    for (const auto &[trecho, dados] : porTrecho) {
        QJsonObject regra = resposta(dados);
        regra.insert(QStringLiteral("trecho"), QString::fromLatin1(trecho.toBase64()));
        regras.append(regra);
    }
    QJsonObject padrao = resposta(corpo);
    padrao.insert(QStringLiteral("regras"), regras);
    const QString arquivo = pasta_.filePath(QStringLiteral("resposta.json"));
    writeBytes(arquivo + QStringLiteral(".tmp"), QJsonDocument(padrao).toJson());
    QFile::remove(arquivo);
    QFile::rename(arquivo + QStringLiteral(".tmp"), arquivo);
    QFile::remove(pasta_.filePath(QStringLiteral("tabela.json")));
}

// Reads back the requests recorded so far. certificadoCliente is empty when the client presented
// no certificate.
std::vector<ServidorHttps::Pedido> ServidorHttps::pedidos() const
{
    std::vector<Pedido> lista;
    // The zero-padded numbers make name order the order of arrival: pedido-00002 comes before
    // pedido-00010. The pattern passes over the .tmp files still being written.
    const QStringList arquivos = QDir(pasta_.path()).entryList({QStringLiteral("pedido-*.json")}, QDir::Files, QDir::Name);
    for (const QString &arquivo : arquivos) {
        const QJsonObject registro = QJsonDocument::fromJson(readBytes(pasta_.filePath(arquivo))).object();
        Pedido pedido;
        pedido.metodo = registro.value(QStringLiteral("metodo")).toString();
        pedido.caminho = registro.value(QStringLiteral("caminho")).toString();
        // The script lower-cases the header names, so a lookup needs "content-type"; of a repeated
        // header the last value remains.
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
    // The script's counter is not reset: after pedido-00003 the next file is pedido-00004, so the
    // order still holds.
    const QStringList arquivos = QDir(pasta_.path()).entryList({QStringLiteral("pedido-*.json")}, QDir::Files);
    for (const QString &arquivo : arquivos)
        QFile::remove(pasta_.filePath(arquivo));
}

} // namespace dolvero::test
