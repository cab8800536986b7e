// The check of conditions and statements written by users (StatementPolicy.h).
#include "framework/data/SqlTokens.h"
#include "framework/data/StatementPolicy.h"
#include "framework/data/TKestromDB.h"
#include "platform/Errors.h"

#include <QSet>
#include <sqlite3.h>

namespace tavio {

namespace {

// These are the user-facing refusal messages put in StatementCheck::why by the checks below.
const QString kSeveral = QStringLiteral("Sorgu tek bir komut olmalıdır; birden fazla komut çalıştırılamaz.");
const QString kWrites = QStringLiteral("Sorgu yalnız okuyabilir; veri değiştiren komut çalıştırılamaz.");
const QString kUnclosed =
    QStringLiteral("Komutta kapanmamış bir tırnak, köşeli parantez ya da açıklama var.");
const QString kParentheses = QStringLiteral("Komuttaki parantezler denk değil.");

// Builds the refusal message that names the forbidden table, or the TABLE.COLUMN pair, that was
// reached.
QString forbiddenText(const QString& name) {
    return name + QStringLiteral(" kullanıcıların yazdığı sorgulara kapalıdır.");
}

QString kindText(const QString& what) {
    return QStringLiteral("Bu tür komut burada çalıştırılamaz (") + what + u')';
}

// Statement kinds users may run: queries, and with the policy's leave the writes.
const QSet<QString>& queryHeads() {
    static const QSet<QString> s = {QStringLiteral("SELECT"), QStringLiteral("WITH"),
                                    QStringLiteral("VALUES")};
    return s;
}
// These are the first words that SQLite accepts as writes. The authorizer's refusals and
// policy.allowWrites still decide whether the statement runs.
const QSet<QString>& sqliteWriteHeads() {
    static const QSet<QString> s = {QStringLiteral("INSERT"), QStringLiteral("REPLACE"),
                                    QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                    QStringLiteral("CREATE"), QStringLiteral("DROP"),
                                    QStringLiteral("ALTER")};
    return s;
}

// Words that end a WHERE clause's expression or begin another clause or statement.
const QSet<QString>& clauseWords() {
    static const QSet<QString> s = {
        QStringLiteral("SELECT"),  QStringLiteral("FROM"),      QStringLiteral("WHERE"),
        QStringLiteral("GROUP"),   QStringLiteral("HAVING"),    QStringLiteral("ORDER"),
        QStringLiteral("LIMIT"),   QStringLiteral("OFFSET"),    QStringLiteral("UNION"),
        QStringLiteral("EXCEPT"),  QStringLiteral("INTERSECT"), QStringLiteral("INTO"),
        QStringLiteral("WINDOW"),  QStringLiteral("FETCH"),     QStringLiteral("FOR"),
        QStringLiteral("OPTION"),  QStringLiteral("COMPUTE"),   QStringLiteral("RETURNING"),
        QStringLiteral("VALUES"),  QStringLiteral("INSERT"),    QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"),  QStringLiteral("MERGE"),     QStringLiteral("CREATE"),
        QStringLiteral("ALTER"),   QStringLiteral("DROP"),      QStringLiteral("TRUNCATE"),
        QStringLiteral("EXEC"),    QStringLiteral("EXECUTE"),   QStringLiteral("WITH"),
        QStringLiteral("DECLARE"), QStringLiteral("SET"),       QStringLiteral("GO"),
        QStringLiteral("USE"),     QStringLiteral("JOIN"),      QStringLiteral("ON"),
        QStringLiteral("ATTACH"),  QStringLiteral("PRAGMA"),    QStringLiteral("BEGIN"),
        QStringLiteral("COMMIT"),  QStringLiteral("ROLLBACK")};
    return s;
}

// SQL Server words a user's statement may never hold: they run other statements or programs,
// reach other servers or files (whose tables no check can see), or change the session.
bool neverOnSqlServer(const QString& word) {
    static const QSet<QString> s = {QStringLiteral("EXEC"),
                                    QStringLiteral("EXECUTE"),
                                    QStringLiteral("OPENROWSET"),
                                    QStringLiteral("OPENQUERY"),
                                    QStringLiteral("OPENDATASOURCE"),
                                    QStringLiteral("OPENXML"),
                                    QStringLiteral("DBCC"),
                                    QStringLiteral("SHUTDOWN"),
                                    QStringLiteral("KILL"),
                                    QStringLiteral("RECONFIGURE"),
                                    QStringLiteral("BULK"),
                                    QStringLiteral("BACKUP"),
                                    QStringLiteral("RESTORE"),
                                    QStringLiteral("USE"),
                                    QStringLiteral("DECLARE"),
                                    QStringLiteral("GO"),
                                    QStringLiteral("GRANT"),
                                    QStringLiteral("REVOKE"),
                                    QStringLiteral("DENY"),
                                    QStringLiteral("WAITFOR"),
                                    QStringLiteral("BEGIN"),
                                    QStringLiteral("COMMIT"),
                                    QStringLiteral("ROLLBACK"),
                                    QStringLiteral("SAVE"),
                                    QStringLiteral("TRAN"),
                                    QStringLiteral("TRANSACTION"),
                                    QStringLiteral("IF"),
                                    QStringLiteral("WHILE"),
                                    QStringLiteral("RETURN"),
                                    QStringLiteral("GOTO"),
                                    QStringLiteral("PRINT"),
                                    QStringLiteral("RAISERROR"),
                                    QStringLiteral("THROW"),
                                    QStringLiteral("CHECKPOINT"),
                                    QStringLiteral("READTEXT"),
                                    QStringLiteral("WRITETEXT"),
                                    QStringLiteral("UPDATETEXT"),
                                    QStringLiteral("REVERT"),
                                    QStringLiteral("SETUSER"),
                                    QStringLiteral("EXTERNAL"),
                                    QStringLiteral("MERGE"),
                                    QStringLiteral("CREATE"),
                                    QStringLiteral("ALTER"),
                                    QStringLiteral("DROP"),
                                    QStringLiteral("TRUNCATE")};
    // Any word that begins with SP_ or XP_ is also refused, so every procedure with one of those
    // prefixes is refused without being listed.
    return s.contains(word) || word.startsWith(QLatin1String("SP_")) || word.startsWith(QLatin1String("XP_"));
}

// A SELECT right after one of these words, as in "UNION ALL SELECT", continues the same statement,
// so it is not counted as a second head.
bool isSetOperator(const QString& word) {
    return word == QLatin1String("UNION") || word == QLatin1String("ALL") ||
           word == QLatin1String("EXCEPT") || word == QLatin1String("INTERSECT");
}

// The tokens without comments.
QList<SqlToken> significant(const QString& sql, bool sqlServer) {
    QList<SqlToken> t = sqlTokens(sql, sqlServer);
    t.removeIf([](const SqlToken& x) { return x.kind == SqlToken::Comment; });
    return t;
}

// Parentheses still open after the last token.
int openAtEnd(const QList<SqlToken>& tokens) {
    if (tokens.isEmpty()) return 0;
    const SqlToken& last = tokens.last();
    // An opening parenthesis counts the level it opens. For example, "f(" ends at 1 and "(a)" ends
    // at 0.
    return last.depth + (last.kind == SqlToken::Symbol && last.text == u'(' ? 1 : 0);
}

// A name a statement reaches (a word or a quoted name); empty for other tokens.
QString nameOf(const SqlToken& t) {
    return t.kind == SqlToken::Word || t.kind == SqlToken::QuotedName ? t.name : QString();
}

// --- SQLite: the authorizer ----------------------------------------------------------------------

struct Authorized {
    // This must be set before note() runs, because note() reads the forbidden lists through it.
    const StatementPolicy* policy = nullptr;
    QString head; // the statement's first word, to name what is refused
    // Every table the statement reaches, upper-cased and listed once, in the order the authorizer
    // first reports it.
    QStringList tables;
    QString forbidden; // the first forbidden table reached
    QString refused;   // an action users may not take
    bool writes = false;

    // Once a forbidden name has been recorded, later calls only collect tables. A column is
    // matched as "TABLE.COLUMN", so table "misafir" with column "tc" is compared as "MISAFIR.TC".
    void note(const char* table, const char* column = nullptr) {
        if (!table) return;
        const QString t = QString::fromUtf8(table).toUpper();
        if (!tables.contains(t)) tables << t;
        if (!forbidden.isEmpty()) return;
        for (const QString& f : policy->forbiddenTables)
            if (t.compare(f, Qt::CaseInsensitive) == 0) forbidden = t;
        if (column && *column) {
            const QString c = t + u'.' + QString::fromUtf8(column).toUpper();
            for (const QString& f : policy->forbiddenColumns)
                if (c.compare(f, Qt::CaseInsensitive) == 0) forbidden = c;
        }
    }
};

// Always returns SQLITE_OK so that the prepare finishes and the whole statement is recorded. The
// refusal is decided afterwards in checkOnSqlite from the collected state. For table actions a1 is
// the table; for index and ALTER actions a2 is the table.
int authorize(void* data, int action, const char* a1, const char* a2, const char*, const char*) {
    Authorized& s = *static_cast<Authorized*>(data);
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        break;
    case SQLITE_READ:
        s.note(a1, a2);
        break;
    case SQLITE_UPDATE:
        s.note(a1, a2);
        s.writes = true;
        break;
    case SQLITE_INSERT:
    case SQLITE_DELETE:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
        s.note(a1);
        s.writes = true;
        break;
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_ALTER_TABLE:
        s.note(a2);
        s.writes = true;
        break;
    case SQLITE_FUNCTION:
        // Only the first refusal is kept, so the message names the earliest refused action.
        if (a2 && qstricmp(a2, "load_extension") == 0 && s.refused.isEmpty())
            s.refused = QStringLiteral("load_extension");
        break;
    default:
        // Attaching files, pragmas, transactions, triggers, virtual tables, analysis: never
        // from a user's statement.
        if (s.refused.isEmpty()) s.refused = s.head.isEmpty() ? QString::number(action) : s.head;
        s.writes = true;
    }
    return SQLITE_OK;
}

// Removes the authorizer when the check ends, however it ends.
struct AuthorizerScope {
    // The state is a local in checkOnSqlite. The destructor clears the callback so that later
    // prepares on this connection do not write into a state that no longer exists.
    sqlite3* h;
    AuthorizerScope(sqlite3* handle, Authorized* state) : h(handle) {
        sqlite3_set_authorizer(h, authorize, state);
    }
    ~AuthorizerScope() { sqlite3_set_authorizer(h, nullptr, nullptr); }
};

// The checks run in a fixed order: forbidden names (reported even when the prepare failed), then a
// prepare error, an empty statement, a second statement, refused actions, an unknown first word,
// and finally the write permission.
StatementCheck checkOnSqlite(sqlite3* h, const QString& sql, const StatementPolicy& policy) {
    StatementCheck r;
    const QList<SqlToken> tokens = significant(sql, false);
    const QString head = tokens.isEmpty() ? QString() : tokens.first().name;
    Authorized state;
    state.policy = &policy;
    state.head = head;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = SQLITE_OK;
    {
        // The inner block limits the authorizer to this one prepare.
        AuthorizerScope scope(h, &state);
        rc = sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, &tail);
    }
    // Finalizes on every return, and sqlite3_finalize accepts a null statement.
    struct Finalize {
        sqlite3_stmt* st;
        ~Finalize() { sqlite3_finalize(st); }
    } finalize{st};
    r.tables = state.tables;
    // A statement changes data if the authorizer saw a write or if SQLite reports that it is not
    // read-only.
    r.changesData = state.writes || (st && !sqlite3_stmt_readonly(st));
    r.isQuery = st && sqlite3_column_count(st) > 0 && !r.changesData;
    if (!state.forbidden.isEmpty()) {
        r.forbiddenTable = true;
        r.why = forbiddenText(state.forbidden);
        return r;
    }
    // A statement SQLite cannot prepare counts as changing data, so changesData() treats it as a
    // write.
    if (rc != SQLITE_OK) {
        r.changesData = true;
        r.notUnderstood = true;
        r.why = QStringLiteral("Komut veri tabanınca anlaşılamadı; yazımını denetleyiniz: ") +
                TKestromDB::sqliteErrorText(sqlite3_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
        return r;
    }
    if (!st) {
        r.why = QStringLiteral("Çalıştırılacak bir komut yok.");
        return r;
    }
    // tail points past the first statement. Anything other than ";" or whitespace there is a
    // second statement: "SELECT 1; ;" passes, but "SELECT 1; DELETE FROM T" is refused.
    for (const char* c = tail; c && *c; ++c)
        if (*c != ';' && !QChar::isSpace(uchar(*c))) {
            r.changesData = true; // what follows is not looked at
            r.why = kSeveral;
            return r;
        }
    if (!state.refused.isEmpty()) {
        r.why = kindText(state.refused);
        return r;
    }
    if (!queryHeads().contains(head) && !sqliteWriteHeads().contains(head)) {
        r.changesData = r.changesData || !sqlite3_stmt_readonly(st);
        r.why = kindText(head);
        return r;
    }
    // Without allowWrites, only a read-only statement that returns columns passes. "SELECT 1"
    // passes; an INSERT, or a statement with no result columns, is refused.
    if (!policy.allowWrites && (r.changesData || !r.isQuery)) {
        r.why = kWrites;
        return r;
    }
    r.allowed = true;
    return r;
}

// --- SQL Server: the tokens ----------------------------------------------------------------------

StatementCheck checkOnSqlServer(const QString& sql, const StatementPolicy& policy) {
    StatementCheck r;
    r.changesData = true; // until the tokens prove otherwise
    const QList<SqlToken> tokens = significant(sql, true);
    if (tokens.isEmpty()) {
        r.why = QStringLiteral("Çalıştırılacak bir komut yok.");
        return r;
    }
    // Any name that is a forbidden table, or the column part of a forbidden column: the tokens
    // cannot tell which table a column belongs to.
    QStringList forbidden;
    // Entries are upper-cased to match the token names they are compared with below.
    for (const QString& f : policy.forbiddenTables)
        forbidden << f.toUpper();
    for (const QString& f : policy.forbiddenColumns)
        forbidden << f.section(u'.', -1).toUpper();
    // This runs before the syntax checks, so a forbidden name is reported even in a broken
    // statement.
    for (const SqlToken& t : tokens) {
        const QString name = nameOf(t);
        if (!name.isEmpty() && forbidden.contains(name)) {
            r.forbiddenTable = true;
            r.why = forbiddenText(name);
            return r;
        }
    }
    const QString head = tokens.first().kind == SqlToken::Word ? tokens.first().name : QString();
    // Any first word other than SELECT, WITH or VALUES starts the statement out as writing.
    bool writes = !queryHeads().contains(head);
    int heads = 0;
    bool insertSelect = false, updateSet = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        if (t.kind == SqlToken::Unterminated) {
            r.why = kUnclosed;
            return r;
        }
        if (t.depth < 0) {
            r.why = kParentheses;
            return r;
        }
        // A ";" ends the scan, and only further ";" tokens may follow it.
        if (t.kind == SqlToken::Symbol && t.text == u';') {
            for (qsizetype j = i + 1; j < tokens.size(); ++j)
                if (tokens[j].text != u';') {
                    r.why = kSeveral;
                    return r;
                }
            break;
        }
        if (t.kind != SqlToken::Word) continue;
        const QString& w = t.name;
        if (neverOnSqlServer(w)) {
            r.why = kindText(w);
            return r;
        }
        // These words count at any depth, so "SELECT ... INTO" or an INSERT nested inside
        // parentheses still marks the statement as writing.
        if (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE") ||
            w == QLatin1String("INTO") || w == QLatin1String("SET"))
            writes = true;
        // Only top-level words decide how many statements there are.
        if (t.depth != 0) continue;
        // The statements at the top level: one only (SQL Server needs no ";" between two).
        const QString before = i > 0 && tokens[i - 1].kind == SqlToken::Word ? tokens[i - 1].name : QString();
        if (w == QLatin1String("SELECT")) {
            if (isSetOperator(before)) continue;
            // The one SELECT that feeds "INSERT INTO T SELECT ..." belongs to the INSERT. A second
            // top-level SELECT makes heads 2, so "SELECT 1 SELECT 2" is refused.
            if (head == QLatin1String("INSERT") && !insertSelect) {
                insertSelect = true;
                continue;
            }
            ++heads;
        } else if (w == QLatin1String("SET")) {
            // The first SET of an UPDATE is its own clause. Any other top-level SET counts as a
            // further statement.
            if (head == QLatin1String("UPDATE") && !updateSet) {
                updateSet = true;
                continue;
            }
            ++heads;
        } else if (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") ||
                   w == QLatin1String("DELETE")) {
            ++heads;
        }
    }
    if (openAtEnd(tokens) != 0) {
        r.why = kParentheses;
        return r;
    }
    // Zero heads also fails here, for example a statement with no top-level SELECT, INSERT, UPDATE
    // or DELETE.
    if (heads != 1) {
        r.why = kSeveral;
        return r;
    }
    // The names after FROM, JOIN, UPDATE and INTO (the last part of "schema.table").
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        const QString& w = tokens[i].kind == SqlToken::Word ? tokens[i].name : QString();
        if (w != QLatin1String("FROM") && w != QLatin1String("JOIN") && w != QLatin1String("UPDATE") &&
            w != QLatin1String("INTO"))
            continue;
        qsizetype j = i + 1;
        // Walks a dotted chain to its last part, so "FROM dbo.MISAFIR" records MISAFIR.
        while (j + 2 < tokens.size() && tokens[j + 1].text == u'.' && !nameOf(tokens[j + 2]).isEmpty())
            j += 2;
        const QString name = nameOf(tokens[j]);
        if (!name.isEmpty() && !r.tables.contains(name)) r.tables << name;
    }
    // Only these first words are accepted. The check on writes alone is not enough, because a
    // statement can begin with another word.
    const bool knownHead = queryHeads().contains(head) || head == QLatin1String("INSERT") ||
                           head == QLatin1String("UPDATE") || head == QLatin1String("DELETE");
    r.changesData = writes;
    r.isQuery = !writes;
    if (!knownHead) {
        // When the first token is not a word, for example "(", the message shows its text instead.
        r.why = kindText(head.isEmpty() ? tokens.first().text : head);
        return r;
    }
    if (writes && !policy.allowWrites) {
        r.why = kWrites;
        return r;
    }
    r.allowed = true;
    return r;
}

} // namespace

// Checks a WHERE fragment against the raw tokens, with comments kept, so that a comment can be
// refused. It returns an empty string when the fragment is accepted.
QString TKestromDB::expressionFault(const QString& text, bool sqlServer) {
    const QList<SqlToken> tokens = sqlTokens(text, sqlServer);
    for (const SqlToken& t : tokens) {
        if (t.kind == SqlToken::Unterminated) return kUnclosed;
        if (t.kind == SqlToken::Comment)
            return QStringLiteral("Koşulda açıklama (\"--\", \"/* */\") kullanılamaz.");
        if (t.kind == SqlToken::Symbol && t.text == u';')
            return QStringLiteral("Koşulda \";\" kullanılamaz; tek bir koşul yazınız.");
        if (t.depth < 0) return kParentheses;
        // Clause words are allowed only inside parentheses. "ID IN (SELECT ID FROM T)" passes, but
        // "1=1 UNION SELECT ..." is refused at UNION.
        if (t.kind == SqlToken::Word && t.depth == 0 && clauseWords().contains(t.name))
            return QStringLiteral("Koşul tek bir ifade olmalıdır; içinde ") + t.name +
                   QStringLiteral(" kullanılamaz (alt sorgu parantez içinde yazılır).");
    }
    if (openAtEnd(tokens) != 0) return kParentheses;
    return {};
}

StatementCheck TKestromDB::checkStatement(const QString& sql, const StatementPolicy& policy) {
    // SQL Server's check needs no connection: the tokens decide.
    if (!m_sqlite) return checkOnSqlServer(sql, policy);
    // Opens the connection if needed before taking its handle, and throws when there is no handle.
    open();
    sqlite3* h = sqliteHandle();
    if (!h) throw Error(QStringLiteral("Veri tabanı bağlantısı açılamadı."));
    return checkOnSqlite(h, sql, policy);
}

StatementCheck TKestromDB::checkCondition(const QString& table, const QString& condition,
                                          const StatementPolicy& policy) {
    // The fragment is checked on its own first, then wrapped in a full statement so that the
    // forbidden-name, single-statement and write checks also apply.
    const QString fault = expressionFault(condition, !m_sqlite);
    if (!fault.isEmpty()) {
        StatementCheck r;
        // A refused condition counts as changing data, in the same way as an unparsable statement.
        r.changesData = true;
        r.why = fault;
        return r;
    }
    // The parentheses keep a condition such as "A=1 OR B=2" inside the WHERE clause as a single
    // expression.
    return checkStatement(
        QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE (") + condition + u')', policy);
}

bool TKestromDB::changesData(const QString& sql) {
    // Writes are allowed here so the check reports only whether the statement changes data. A
    // statement that is refused or cannot be parsed still reports true.
    return checkStatement(sql, StatementPolicy::writesAllowed()).changesData;
}

} // namespace tavio
