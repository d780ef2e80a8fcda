// The web API as the page uses it: the session of the launch on show and its token, and
// calls that turn a refusal into an ApiError carrying the server's message.

export const launch = { session: null, token: null, ended: false };

export class ApiError extends Error {
  constructor(message, status) {
    super(message);
    this.status = status;
  }
}

export async function call(method, path, body) {
  const headers = {};
  if (launch.token) headers['X-Oddsmill-Token'] = launch.token;
  if (body !== undefined) headers['Content-Type'] = 'application/json';
  const response = await fetch(path, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  let data;
  try {
    data = await response.json();
  } catch {
    data = { error: `HTTP ${response.status}` };
  }
  if (!response.ok) throw new ApiError(data.error || `HTTP ${response.status}`, response.status);
  return data;
}

export const sessionPath = (tail = '') => `/api/sessions/${launch.session}${tail}`;

// Ends the launch's session on the server (a run of it is cancelled). With `leaving` the
// request outlives the page.
export async function dropSession(leaving = false) {
  const { session, token } = launch;
  launch.session = null;
  if (!session) return;
  try {
    await fetch(`/api/sessions/${session}`, {
      method: 'DELETE',
      headers: { 'X-Oddsmill-Token': token },
      keepalive: leaving,
    });
  } catch {
    // the server has gone: the session has gone with it
  }
}
