/*
 * Runs an aiosmtpd server in a child Python process and reads back what it received through files
 * in a temporary folder, the only channel besides the port printed at startup. The script's
 * handlers write a message's files before they answer "250 OK", so a client that has seen its
 * message accepted can rely on mensagens() finding it. The .eml is renamed into place before the
 * .json, which makes a listed .json proof that its raw bytes are complete. Nothing is cached on
 * the C++ side: each call reads the folder again.
 */
#include "tests/support/ServidorSmtp.h"

#include "tests/support/ServidorHttps.h"
#include "tests/support/ServidorPython.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace dolvero::test {

namespace {

// Each accepted message goes to "mensagem-NNNNN.eml" (the raw bytes) and
// "mensagem-NNNNN.json" (its parts), each file renamed into place once
// written; the senders of MAIL FROM are appended to "remetentes".
const QString ScriptSmtp = QStringLiteral(R"(import asyncio, base64, json, os, ssl, sys
from email import policy
from email.parser import BytesParser
from aiosmtpd.smtp import SMTP, AuthResult
pasta, recusados, certificado, chave, implicito, porta, usuario, senha, limite = sys.argv[1:10]
recusados = set(a.lower() for a in recusados.split('\n') if a)
contador = [0]
def grava(nome, dados):
    caminho = os.path.join(pasta, nome)
    with open(caminho + '.tmp', 'wb') as f:
        f.write(dados)
    os.rename(caminho + '.tmp', caminho)
def texto(valor):
    try:
        return str(valor or '')
    except Exception as e:
        return 'ilegivel: %s' % e
class Tratador:
    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        with open(os.path.join(pasta, 'remetentes'), 'a') as f:
            f.write(address + '\n')
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return '250 OK'
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in recusados:
            return '550 5.1.1 <%s>: destinatario recusado' % address
        envelope.rcpt_tos.append(address)
        envelope.rcpt_options.extend(rcpt_options)
        return '250 OK'
    async def handle_DATA(self, server, session, envelope):
        contador[0] += 1
        nome = 'mensagem-%05d' % contador[0]
        bruta = envelope.original_content
        grava(nome + '.eml', bruta)
        registro = {'remetente': envelope.mail_from, 'destinatarios': envelope.rcpt_tos}
        try:
            m = BytesParser(policy=policy.default).parsebytes(bruta)
            registro.update({'de': texto(m['from']), 'para': texto(m['to']), 'data': texto(m['date']),
                             'assunto': texto(m['subject'])})
            corpo = m.get_body(preferencelist=('plain',))
            registro['corpo'] = corpo.get_content().replace('\r\n', '\n') if corpo is not None else ''
            registro['anexos'] = [{'nome': p.get_filename() or '', 'tipo': p.get_content_type(),
                                   'dados': base64.b64encode(p.get_payload(decode=True) or b'').decode()}
                                  for p in m.iter_attachments()]
        except Exception as e:
            registro['corpo'] = 'mensagem ilegivel: %s' % e
        grava(nome + '.json', json.dumps(registro).encode())
        return '250 OK'
def autentica(server, session, envelope, mechanism, auth_data):
    aceito = auth_data.login.decode() == usuario and auth_data.password.decode() == senha
    return AuthResult(success=aceito, handled=False)
opcoes = {'hostname': 'localhost', 'decode_data': False}
contexto = None
if certificado:
    contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexto.load_cert_chain(certificado, chave)
    if implicito != '1':
        opcoes['tls_context'] = contexto
if usuario:
    opcoes.update(authenticator=autentica, auth_required=True, auth_require_tls=False)
if int(limite) > 0:
    opcoes['data_size_limit'] = int(limite)
tratador = Tratador()
async def principal():
    servidor = await asyncio.get_running_loop().create_server(
        lambda: SMTP(tratador, **opcoes), '127.0.0.1', int(porta),
        ssl=contexto if implicito == '1' else None, reuse_address=True)
    print(servidor.sockets[0].getsockname()[1], flush=True)
    await servidor.serve_forever()
asyncio.run(principal())
)");

} // namespace

// The lock is taken in the initialiser list, before the script can try to bind a fixed port; with
// port 0 nothing is locked and the system picks one. If both TLS options are set, implicit TLS
// wins: the script then leaves STARTTLS out.
ServidorSmtp::ServidorSmtp(const Opcoes &opcoes) : trava_(opcoes.portaFixa)
{
    CertificadoTeste certificado;
    // Without TLS both paths stay empty, and the script takes an empty certificate path to mean
    // plain SMTP.
    if (opcoes.starttls || opcoes.tlsImplicito)
        certificado = CertificadoTeste::cria(pasta_.path(), QStringLiteral("servidor"));
    // The script unpacks its arguments by position, so unset options still have to be passed as
    // empty strings, in this order. With default options it receives the folder, three empty
    // strings, "0", "0", two empty strings and "0". The refused addresses travel as one argument,
    // split again at the line breaks.
    porta = iniciaServidorPython(processo_, ScriptSmtp,
                                 {pasta_.path(), opcoes.recusados.join(QLatin1Char('\n')), certificado.certificado,
                                  certificado.chave, QString::number(int(opcoes.tlsImplicito)),
                                  QString::number(opcoes.portaFixa), opcoes.usuario, opcoes.senha,
                                  QString::number(opcoes.tamanhoMaximo)});
}

ServidorSmtp::~ServidorSmtp()
{
    // This runs before the members are destroyed, so the process has been killed and waited for
    // while the port lock is still held and the folder still exists.
    processo_.kill();
    processo_.waitForFinished();
}

std::vector<ServidorSmtp::Mensagem> ServidorSmtp::mensagens() const
{
    std::vector<Mensagem> lista;
    const QDir pasta(pasta_.path());
    // Sorting by name gives the order of arrival because the counter is padded with zeros:
    // "mensagem-00002" comes before "mensagem-00010". The pattern leaves out the ".json.tmp" files
    // still being written.
    for (const QString &arquivo : pasta.entryList({QStringLiteral("mensagem-*.json")}, QDir::Files, QDir::Name)) {
        const QJsonObject registro = QJsonDocument::fromJson(readBytes(pasta.filePath(arquivo))).object();
        Mensagem mensagem;
        mensagem.remetente = registro.value(QStringLiteral("remetente")).toString();
        for (const QJsonValue &destinatario : registro.value(QStringLiteral("destinatarios")).toArray())
            mensagem.destinatarios << destinatario.toString();
        // When Python fails to parse a message, "corpo" holds the error text, and the keys it had
        // not reached read as empty here.
        mensagem.de = registro.value(QStringLiteral("de")).toString();
        mensagem.para = registro.value(QStringLiteral("para")).toString();
        mensagem.data = registro.value(QStringLiteral("data")).toString();
        mensagem.assunto = registro.value(QStringLiteral("assunto")).toString();
        mensagem.corpo = registro.value(QStringLiteral("corpo")).toString();
        // The contents of attachments are in base64, since JSON cannot carry raw bytes.
        for (const QJsonValue &valor : registro.value(QStringLiteral("anexos")).toArray()) {
            const QJsonObject anexo = valor.toObject();
            mensagem.anexos.push_back(
                {anexo.value(QStringLiteral("nome")).toString(), anexo.value(QStringLiteral("tipo")).toString(),
                 QByteArray::fromBase64(anexo.value(QStringLiteral("dados")).toString().toLatin1())});
        }
        // The raw message shares the number of its record: "mensagem-00001.json" leads to
        // "mensagem-00001.eml".
        QString bruta = arquivo;
        bruta.replace(QStringLiteral(".json"), QStringLiteral(".eml"));
        mensagem.bruta = readBytes(pasta.filePath(bruta));
        lista.push_back(std::move(mensagem));
    }
    return lista;
}

QStringList ServidorSmtp::remetentes() const
{
    return QString::fromUtf8(readBytes(pasta_.filePath(QStringLiteral("remetentes"))))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace dolvero::test
