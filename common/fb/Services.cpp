/*
 * Runs administrative actions through one service manager connection, opened in the constructor
 * and detached in the destructor. Each public action passes run a function that fills a request
 * block through SpbStart; run builds the block, starts the action and then reads its output until
 * it ends. An action has therefore finished producing output when its method returns, also where
 * the lines are ignored. Failures surface as exceptions, and restore additionally judges success
 * by the text of the output.
 */
#include "common/fb/Services.h"
#include "common/fb/FbError.h"
#include "common/fb/Status.h"

#include <ibase.h>

#include <algorithm>
#include <functional>

namespace dolvero::fb {

using namespace Firebird;

// Builds the request block of one service action.
class SpbStart
{
public:
    SpbStart(ThrowStatusWrapper *st, IXpbBuilder *b) : m_st(st), m_b(b) {}
    void tag(unsigned char t) { m_b->insertTag(m_st, t); }
    void text(unsigned char t, const QString &value) { m_b->insertString(m_st, t, detail::latin1(value).constData()); }
    void integer(unsigned char t, int value) { m_b->insertInt(m_st, t, value); }
    // For items whose value is a single byte, such as the shutdown and online modes; integer
    // inserts a full int instead.
    void byte(unsigned char t, unsigned char value) { m_b->insertBytes(m_st, t, &value, 1); }

private:
    ThrowStatusWrapper *m_st;
    IXpbBuilder *m_b;
};

Services::Services(const ConnectParams &params)
{
    // A server entered as " srv " gives "srv:service_mgr"; the embedded engine is addressed by the
    // bare service name.
    const QString name = params.isEmbedded() ? QStringLiteral("service_mgr")
                                             : params.server.trimmed() + QStringLiteral(":service_mgr");
    m_svc = detail::guarded([&](ThrowStatusWrapper *st) {
        detail::XpbBuilder spb(st, IXpbBuilder::SPB_ATTACH);
        spb->insertString(st, isc_spb_user_name, detail::latin1(params.user).constData());
        // An empty password is left out of the block altogether rather than sent as an empty item.
        if (!params.password.isEmpty())
            spb->insertString(st, isc_spb_password, detail::latin1(params.password).constData());
        return master().dispatcher()->attachServiceManager(st, detail::latin1(name).constData(),
                                                           spb->getBufferLength(st), spb->getBuffer(st));
    });
}

Services::~Services()
{
    if (m_svc) {
        IService *svc = m_svc;
        bool done = false;
        detail::quietly([&](ThrowStatusWrapper *st) { svc->detach(st); done = true; });
        // A successful detach already gives up the interface, so it is released here only when
        // detach failed; doing both would release it twice.
        if (!done)
            svc->release();
    }
}

// Starts the action that `fill` describes and collects its output lines. The same connection
// serves the start and the queries, so the output read here belongs to the action just started.
QStringList Services::run(const std::function<void(SpbStart &)> &fill)
{
    return detail::guarded([&](ThrowStatusWrapper *st) {
        {
            detail::XpbBuilder spb(st, IXpbBuilder::SPB_START);
            SpbStart start(st, spb.get());
            fill(start);
            m_svc->start(st, spb->getBufferLength(st), spb->getBuffer(st));
        }

        // Read the service's output until it ends; a failure of the action
        // is reported by the query itself.
        QStringList lines;
        const unsigned char receive[] = {isc_info_svc_line};
        for (;;) {
            unsigned char buffer[16384];
            m_svc->query(st, 0, nullptr, sizeof receive, receive, sizeof buffer, buffer);
            const unsigned char *p = buffer;
            bool more = false;
            // The reply is a run of items closed by isc_info_end. A line item is its code, a
            // two-byte length with the low byte first, and the text: after the code, 3 0 a b c
            // yields the line "abc" and moves p on by 5.
            while (p < buffer + sizeof buffer && *p != isc_info_end) {
                const unsigned char item = *p++;
                if (item == isc_info_svc_line) {
                    const int len = isc_portable_integer(p, 2);
                    p += 2;
                    // A zero length means that the service has no further line; `more` then stays
                    // false and the outer loop ends.
                    if (len > 0) {
                        lines << QString::fromLatin1(reinterpret_cast<const char *>(p), len);
                        more = true;
                    }
                    p += len;
                } else if (item == isc_info_truncated || item == isc_info_data_not_ready) {
                    // Neither item ends the output: the service has more to say or is still
                    // working, so it is asked again.
                    more = true;
                } else {
                    break;
                }
            }
            if (!more)
                break;
        }
        return lines;
    });
}

void Services::addUser(const QString &name, const QString &password)
{
    run([&](SpbStart &s) {
        s.tag(isc_action_svc_add_user);
        s.text(isc_spb_sec_username, name);
        s.text(isc_spb_sec_password, password);
    });
}

void Services::deleteUser(const QString &name)
{
    run([&](SpbStart &s) {
        s.tag(isc_action_svc_delete_user);
        s.text(isc_spb_sec_username, name);
    });
}

void Services::shutdownMulti(const QString &databasePath, int timeoutSeconds)
{
    run([&](SpbStart &s) {
        s.tag(isc_action_svc_properties);
        s.text(isc_spb_dbname, databasePath);
        // The database stays in this mode until bringOnline sets it back to normal.
        s.byte(isc_spb_prp_shutdown_mode, isc_spb_prp_sm_multi);
        s.integer(isc_spb_prp_force_shutdown, timeoutSeconds);
    });
}

void Services::bringOnline(const QString &databasePath)
{
    run([&](SpbStart &s) {
        s.tag(isc_action_svc_properties);
        s.text(isc_spb_dbname, databasePath);
        s.byte(isc_spb_prp_online_mode, isc_spb_prp_sm_normal);
    });
}

QStringList Services::backup(const QString &databasePath, const QString &backupFile)
{
    return run([&](SpbStart &s) {
        s.tag(isc_action_svc_backup);
        s.text(isc_spb_dbname, databasePath);
        s.text(isc_spb_bkp_file, backupFile);
        s.tag(isc_spb_verbose);
    });
}

QStringList Services::restore(const QString &backupFile, const QString &databasePath, bool replace)
{
    const QStringList lines = run([&](SpbStart &s) {
        s.tag(isc_action_svc_restore);
        s.text(isc_spb_bkp_file, backupFile);
        s.text(isc_spb_dbname, databasePath);
        // Create refuses to touch an existing database file, whereas replace overwrites it.
        s.integer(isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
        // The check below depends on verbose output: without this tag there would be no closing
        // lines and a complete restore would be reported as failed.
        s.tag(isc_spb_verbose);
    });
    // The engine's verbose output of a restore that went to the end says so
    // in its closing lines.
    const auto finished = [](const QString &line) { return line.contains(QLatin1String("finishing, closing, and going home")); };
    // No output at all also counts as unfinished, since none_of is true for an empty list; the
    // message then ends in a full stop instead of quoting the last line.
    if (std::none_of(lines.begin(), lines.end(), finished))
        throw FbError(QStringLiteral("The restore of %1 into %2 ended before the end of the backup%3")
                          .arg(backupFile, databasePath,
                               lines.isEmpty() ? QStringLiteral(".") : QStringLiteral(" (") + lines.last().trimmed() + QLatin1Char(')')));
    return lines;
}

} // namespace dolvero::fb
